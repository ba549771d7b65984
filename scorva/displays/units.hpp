// The writers of each display, as the catalogue's rows name them. Each unit (one file)
// computes its display's figures into one value, and its text, saved-output and JSON
// writers only format that value.
#pragma once

namespace scorva {
struct Control;
struct Analysis;
namespace displays {
class Sink;
class JsonEntry;

#define SCORVA_DISPLAY_WRITERS(unit)                                           \
  void unit##Text(Sink& out, const Control& c, const Analysis& a, int number); \
  void unit##Json(JsonEntry& out, const Control& c, const Analysis& a, int number)
#define SCORVA_DISPLAY_SAVED(unit) \
  void unit##Saved(Sink& out, const Control& c, const Analysis& a, int number)

SCORVA_DISPLAY_WRITERS(raw);  // 1 and 2: the ratings, all or the kept ones
SCORVA_DISPLAY_SAVED(raw);
SCORVA_DISPLAY_WRITERS(agreement);  // 3
SCORVA_DISPLAY_WRITERS(stimuli);    // 4
SCORVA_DISPLAY_SAVED(stimuli);
SCORVA_DISPLAY_WRITERS(distribution);         // 5
SCORVA_DISPLAY_WRITERS(measureCorrelations);  // 6
SCORVA_DISPLAY_WRITERS(conditionMeans);       // 7
SCORVA_DISPLAY_WRITERS(measureScatter);       // 8
SCORVA_DISPLAY_WRITERS(adjusted);             // 9 to 12: z, lsr and their baseline forms
SCORVA_DISPLAY_SAVED(adjusted);
SCORVA_DISPLAY_WRITERS(eigenvalues);            // 13
SCORVA_DISPLAY_WRITERS(loadings);               // 14 and 16
SCORVA_DISPLAY_WRITERS(scores);                 // 15 and 17
SCORVA_DISPLAY_WRITERS(componentCorrelations);  // 18
SCORVA_DISPLAY_WRITERS(observers);              // 19

#undef SCORVA_DISPLAY_WRITERS
#undef SCORVA_DISPLAY_SAVED

}  // namespace displays
}  // namespace scorva
