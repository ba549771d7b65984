// SPDX-License-Identifier: GPL-3.0-or-later
// Displays 13 to 18: the principal components of the kept observers' standardized ratings:
// eigenvalues (13), loadings (14, plotted in 16), scores (15, plotted in 17) and the
// scores' correlations with the stimulus measures (18).
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"
#include "report.hpp"

namespace scorva::displays {

namespace {

// Display 13.
struct EigenvalueRow {
  // The proportion and cumulative share are each taken over the sum of all eigenvalues, not only
  // the kept ones; kept marks the first a.pca.kept rows.
  double eigenvalue, proportion, cumulative;
  bool kept;
};

struct Eigenvalues {
  // Each entry is a member of a.pcaObservers passed through removals.keptObservers, so it indexes
  // the observers as read, not the kept list.
  std::vector<int> observers;  // in the components, counted from 0
  std::size_t completeStimuli = 0;
  std::vector<EigenvalueRow> rows;
};

// Builds one row per eigenvalue of the principal components, in the order a.pca holds them; with
// no eigenvalues the rows stay empty, which the text writer reports as a note.
Eigenvalues computeEigenvalues(const Analysis& a) {
  Eigenvalues v;
  for (int p : a.pcaObservers)
    v.observers.push_back(a.removals.keptObservers[static_cast<std::size_t>(p)]);
  v.completeStimuli = a.completeRows.size();
  const Eigen::VectorXd& e = a.pca.eigenvalues;
  // The NaN total is only reached when e is empty, and then the loop below adds no row, so no
  // division by a zero-length sum takes place.
  const double total = e.size() ? e.sum() : NAN;
  double cum = 0;
  for (Eigen::Index i = 0; i < e.size(); ++i) {
    cum += e(i);
    // For eigenvalues 3 and 1 with one kept, the rows are {3, 0.75, 0.75, yes} and {1, 0.25, 1.0,
    // no}.
    v.rows.push_back({e(i), e(i) / total, cum / total, i < a.pca.kept});
  }
  return v;
}

// Display 18: kept components by the six measures.
Eigen::MatrixXd componentCorrelations(const Analysis& a) {
  // Rows of measures are kept stimuli, so completeRows[i] picks the measure row that matches row i
  // of the scores.
  const Eigen::MatrixXd measures = measureMatrix(a);
  Eigen::MatrixXd r(a.pca.kept, MeasureCount);
  // The two buffers are filled afresh for every component and measure pair, so their size is set
  // once here.
  std::vector<double> sc(a.completeRows.size()), me(a.completeRows.size());
  for (int k = 0; k < a.pca.kept; ++k)
    for (int j = 0; j < MeasureCount; ++j) {
      for (std::size_t i = 0; i < a.completeRows.size(); ++i) {
        sc[i] = a.scores(static_cast<Eigen::Index>(i), k);
        me[i] = measures(a.completeRows[i], j);
      }
      // Each correlation runs over every stimulus rated by all remaining observers, the same rows
      // the scores were computed on.
      r(k, j) = pairwiseCorrelation(sc.data(), me.data(), static_cast<int>(sc.size()));
    }
  return r;
}

// Plots each column of m from the second on against the first; with three kept components this
// gives two scattergrams, C2 and C3 against C1.
void componentScatter(Sink& out, const Eigen::MatrixXd& m, int kept) {
  // Zero or one kept component gives one note instead, worded as "0 are kept" or "1 is kept".
  if (kept < 2) {
    out.line("Scattergrams need at least two kept components; " + std::to_string(kept) +
             (kept == 1 ? " is" : " are") + " kept.");
    return;
  }
  for (int k = 1; k < kept; ++k) {
    out.line();
    out.line("Component " + std::to_string(k + 1) + " against component 1");
    out.buf() += scattergram(column(m, 0), column(m, k), "C1", "C" + std::to_string(k + 1));
  }
}

}  // namespace

void eigenvaluesText(Sink& out, const Control&, const Analysis& a, int number) {
  heading(out, number);
  const Eigenvalues v = computeEigenvalues(a);
  out.line("Observers in the components: " + std::to_string(v.observers.size()) +
           "; stimuli rated by all of them: " + std::to_string(v.completeStimuli));
  if (v.rows.empty()) {
    out.line();
    out.line(
        "Note: components need at least two observers with some spread over at least two "
        "stimuli rated by every remaining observer.");
    return;
  }
  out.line("Component  Eigenvalue  Proportion  Cumulative  Kept");
  for (std::size_t i = 0; i < v.rows.size(); ++i) {
    const EigenvalueRow& r = v.rows[i];
    std::string& b = out.buf();
    appendCell(b, std::to_string(i + 1), 8);
    appendFixedCell(b, r.eigenvalue, 4, 11);
    appendFixedCell(b, r.proportion, 4, 11);
    appendFixedCell(b, r.cumulative, 4, 11);
    appendCell(b, r.kept ? "yes" : "", 5);
    out.endLine();
  }
  // Fewer observers in the components than kept observers means some were dropped for giving one
  // rating to every stimulus.
  if (v.observers.size() < a.removals.keptObservers.size()) {
    out.line();
    out.line(
        "Note: observers who gave the same rating to every stimulus in the components are "
        "left out of them.");
  }
}

void eigenvaluesJson(JsonOut& out, const Control&, const Analysis& a, int) {
  const Eigenvalues v = computeEigenvalues(a);
  numbers(out, "observers", v.observers);
  out.member("completeStimuli", v.completeStimuli);
  out.array("eigenvalues", [&] {
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
      const EigenvalueRow& r = v.rows[i];
      out.object([&] {
        out.member("component", i + 1);
        out.member("eigenvalue", r.eigenvalue);
        out.member("proportion", r.proportion);
        out.member("cumulative", r.cumulative);
        out.member("kept", r.kept);
      });
    }
  });
}

void loadingsText(Sink& out, const Control&, const Analysis& a, int number) {
  heading(out, number);
  // Display 16 shares this writer with display 14; the number decides between the scattergrams and
  // the table.
  if (number == 16) {
    componentScatter(out, a.pca.loadings, a.pca.kept);
    return;
  }
  const auto& ko = a.removals.keptObservers;
  const auto& po = a.pcaObservers;
  if (a.pca.kept == 0) {
    out.line("No component is kept.");
    return;
  }
  out.line(
      "Loadings: eigenvector times the square root of the eigenvalue; each component's "
      "sign makes its loadings sum to a positive number.");
  Table t;
  t.rows = static_cast<int>(po.size());
  t.cols = a.pca.kept;
  t.labelHeader = kObserverHeader;
  // Table row i is component observer po[i], which keptObservers turns into the observer's own
  // index for the label.
  t.label = [&](std::string& s, int i) {
    appendObserverLabel(s, ko[static_cast<std::size_t>(po[static_cast<std::size_t>(i)])]);
  };
  t.column = [](int j) { return "C" + std::to_string(j + 1); };
  t.value = [&](int i, int j) { return a.pca.loadings(i, j); };
  t.decimals = 4;
  t.width = 8;
  t.what = "components";
  writeTable(out, t);
}

void loadingsJson(JsonOut& out, const Control&, const Analysis& a, int) {
  out.member("kept", a.pca.kept);
  // With no kept component an empty array is written, so the loadings key is present either way.
  if (a.pca.kept)
    out.matrix("loadings", a.pca.loadings);
  else
    out.array("loadings", [] {});
}

void scoresText(Sink& out, const Control& c, const Analysis& a, int number) {
  heading(out, number);
  // Display 17 shares this writer with display 15 and plots the scores instead of tabulating them.
  if (number == 17) {
    componentScatter(out, a.scores, a.pca.kept);
    return;
  }
  if (a.pca.kept == 0) {
    out.line("No component is kept.");
    return;
  }
  out.line(
      "Scores by the regression method (mean 0, standard deviation 1), for the stimuli "
      "rated by every remaining observer.");
  const auto& ks = a.removals.keptStimuli;
  Table t;
  t.rows = static_cast<int>(a.completeRows.size());
  t.cols = a.pca.kept;
  t.labelHeader = kStimulusHeader;
  // Row i of the scores belongs to the kept stimulus completeRows[i], which keptStimuli turns into
  // the stimulus's own index.
  t.label = [&](std::string& s, int i) {
    appendStimulusLabel(s, c,
                        ks[static_cast<std::size_t>(a.completeRows[static_cast<std::size_t>(i)])]);
  };
  t.column = [](int j) { return "C" + std::to_string(j + 1); };
  t.value = [&](int i, int j) { return a.scores(i, j); };
  t.decimals = 3;
  t.width = 8;
  t.what = "components";
  writeTable(out, t);
}

void scoresJson(JsonOut& out, const Control& c, const Analysis& a, int) {
  std::vector<int> rows;
  // The complete rows are turned into stimulus indices so that stimuliOf can name each row of the
  // scores matrix.
  for (int r : a.completeRows) rows.push_back(a.removals.keptStimuli[static_cast<std::size_t>(r)]);
  out.member("kept", a.pca.kept);
  stimuliOf(out, "stimuli", c, rows);
  if (a.pca.kept)
    out.matrix("scores", a.scores);
  else
    out.array("scores", [] {});
}

void componentCorrelationsText(Sink& out, const Control&, const Analysis& a, int number) {
  heading(out, number);
  if (a.pca.kept == 0) {
    out.line("No component is kept.");
    return;
  }
  out.line("Correlations of the component scores with the stimulus measures, over the " +
           std::to_string(a.completeRows.size()) + " stimuli rated by every remaining observer");
  // The result has one row per kept component and one column per measure, matching the header laid
  // out below.
  const Eigen::MatrixXd r = componentCorrelations(a);
  std::string& h = out.buf();
  padRight(h, "Component", 9);
  for (int j = 0; j < MeasureCount; ++j) appendCell(h, kMeasureNames[j], 8);
  out.endLine();
  for (int k = 0; k < a.pca.kept; ++k) {
    std::string& b = out.buf();
    padRight(b, "C" + std::to_string(k + 1), 9);
    for (int j = 0; j < MeasureCount; ++j) appendFixedCell(b, r(k, j), 4, 8);
    out.endLine();
  }
  out.line();
  out.line("Note: " + std::string(kDotNote));
}

void componentCorrelationsJson(JsonOut& out, const Control&, const Analysis& a, int) {
  measureNames(out, "measures");
  // Unlike the text writer, this one has no separate case for zero kept components; the matrix
  // simply has as many rows as componentCorrelations returns.
  out.matrix("correlations", componentCorrelations(a));
}

}  // namespace scorva::displays
