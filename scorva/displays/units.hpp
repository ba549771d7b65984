// SPDX-License-Identifier: GPL-3.0-or-later
// The writers of each display, as the catalogue's rows name them. Each unit (a file of
// this folder) computes its display's figures into one value, and its text, saved-output
// and JSON writers only format that value. A unit may serve several displays; `number`
// says which.
#pragma once

namespace scorva {
struct Control;
struct Analysis;
namespace displays {
class Sink;
class JsonOut;

// Display 1 and 2: the ratings, all or the kept ones.
void rawText(Sink& out, const Control& c, const Analysis& a, int number);
void rawSaved(Sink& out, const Control& c, const Analysis& a, int number);
void rawJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 3.
void agreementText(Sink& out, const Control& c, const Analysis& a, int number);
void agreementJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 4.
void stimuliText(Sink& out, const Control& c, const Analysis& a, int number);
void stimuliSaved(Sink& out, const Control& c, const Analysis& a, int number);
void stimuliJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 5.
void distributionText(Sink& out, const Control& c, const Analysis& a, int number);
void distributionJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 6.
void measureCorrelationsText(Sink& out, const Control& c, const Analysis& a, int number);
void measureCorrelationsJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 7.
void conditionMeansText(Sink& out, const Control& c, const Analysis& a, int number);
void conditionMeansJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 8.
void measureScatterText(Sink& out, const Control& c, const Analysis& a, int number);
void measureScatterJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 9 to 12: z-scores, least squares ratings and their baseline forms.
void adjustedText(Sink& out, const Control& c, const Analysis& a, int number);
void adjustedSaved(Sink& out, const Control& c, const Analysis& a, int number);
void adjustedJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 13.
void eigenvaluesText(Sink& out, const Control& c, const Analysis& a, int number);
void eigenvaluesJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 14 and 16.
void loadingsText(Sink& out, const Control& c, const Analysis& a, int number);
void loadingsJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 15 and 17.
void scoresText(Sink& out, const Control& c, const Analysis& a, int number);
void scoresJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 18.
void componentCorrelationsText(Sink& out, const Control& c, const Analysis& a, int number);
void componentCorrelationsJson(JsonOut& out, const Control& c, const Analysis& a, int number);

// Display 19.
void observersText(Sink& out, const Control& c, const Analysis& a, int number);
void observersJson(JsonOut& out, const Control& c, const Analysis& a, int number);

}  // namespace displays
}  // namespace scorva
