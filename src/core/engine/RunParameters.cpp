// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RunParameters.h"

#include "app/AnalysisState.h"

namespace tabrix {

// Copies each value from the page and the state as it stands, with no checking here; condition
// names are taken both from the page's boxes and from the state.
RunParameters runParameters(const AnalysisState& st, const MainForm& page) {
  RunParameters p;
  p.title = page.intitle.text();
  // A transposed grid swaps roles: 12 rows by 30 columns gives 30 observers and 12 stimuli,
  // untransposed 12 observers and 30 stimuli.
  p.observers = st.vTransposedSwitch ? st.colCount : st.rowCount;
  p.stimuli = st.vTransposedSwitch ? st.rowCount : st.colCount;
  p.dataFileName = st.vDatFileName;
  p.responses = st.vNumValues;
  p.outputMissing = st.vOutMis;
  p.outputScale = st.vOut;
  p.inputScale = st.vIn;
  p.conditionCount = st.vNumConditions;
  for (std::size_t c = 0; c < p.conditions.size(); ++c) {
    p.conditions[c] = {page.con[c].name.text(), st.vCon[c].name, st.vCon[c].from, st.vCon[c].to};
  }
  p.namedStimuli = st.Labels && !st.vTransposedSwitch;
  p.columns = st.colCount;
  // Header names are kept only when columns are stimuli, that is, untransposed.
  if (p.namedStimuli) p.headerNames = st.HeaderNames;
  p.observerMissing = st.vRem1;
  p.stimulusMissing = st.vRem2;
  p.poorCorrelation = st.vRem3;
  p.poorRange = st.vRem4;
  for (std::size_t i = 0; i < p.excludedObservers.size(); ++i) {
    p.excludedObservers[i] = page.exob[i]->text();
    p.excludedStimuli[i] = page.exstim[i]->text();
  }
  // Displays count from 1, so display kPcaDisplay sits at index kPcaDisplay - 1; a grayed box (2)
  // also counts as shown.
  p.pca = page.display[kPcaDisplay - 1].dis.checkState() != 0;
  p.components = st.vComponents;
  p.eigenvalue = st.vEigenvalue;
  for (std::size_t k = 0; k < p.displays.size(); ++k) {
    p.displays[k] = {page.display[k].dis.checkState(), page.display[k].sav.checkState()};
  }
  p.threshold = page.scatterthresh.text();
  p.baseName = st.vFileName;
  return p;
}

}  // namespace tabrix
