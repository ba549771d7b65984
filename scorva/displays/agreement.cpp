// SPDX-License-Identifier: GPL-3.0-or-later
// Display 3: how the observers agree, on the stimuli every remaining observer rated (and,
// for Krippendorff's alpha and the pairwise mean r, on every pairable rating), with the
// observers' correlation matrix.
#include "agreement.hpp"
#include "agreement_text.hpp"
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"
#include "reliability_text.hpp"

namespace scorva::displays {

namespace {

// The order of these names is the index into both g.icc and a.iccTests.icc, in the text lines and
// as the JSON keys; the three single-rating forms come first, then the three k-rating forms.
const char* const kIccNames[6] = {"ICC(1,1)", "ICC(2,1)", "ICC(3,1)",
                                  "ICC(1,k)", "ICC(2,k)", "ICC(3,k)"};

// Used in both the text notes and nowhere else here; observers is the count of kept observers,
// which exceeds kObserverMatrixLimit whenever this is called.
std::string matrixLeftOutNote(std::size_t observers) {
  return "the correlations among observers are printed for at most " +
         std::to_string(kObserverMatrixLimit) + " remaining observers; with " +
         std::to_string(observers) + " they are left out.";
}

// The figures are the analysis's own; the observers' matrix is made a block of rows at a
// time from the standardized ratings, so that it is never held whole.
struct ObserverAgreement {
  const Analysis& a;
  const Agreement& g;
  const std::vector<int>& observers;  // kept, counted from 0
  // When false, the text stops after the summary figures and notes, and the JSON observer table is
  // an empty array.
  bool complete;       // at least two complete stimuli and two observers: the table and matrix
  bool matrixLeftOut;  // more observers remain than the matrix is written for
  // How many correlation rows are made at once, chosen from the kept observer count by
  // correlationBlockRows.
  Eigen::Index blockRows;
  explicit ObserverAgreement(const Analysis& an)
      : a(an),
        g(an.agreement),
        observers(an.removals.keptObservers),
        complete(an.completeRows.size() >= 2 && observers.size() >= 2),
        matrixLeftOut(static_cast<Eigen::Index>(observers.size()) > kObserverMatrixLimit),
        blockRows(correlationBlockRows(static_cast<Eigen::Index>(observers.size()))) {}
  // Zero when the matrix is not written (too few complete stimuli or observers, or over the
  // limit); otherwise one row and column per standardized column.
  Eigen::Index matrixSize() const { return complete && !matrixLeftOut ? a.standardized.cols() : 0; }
  // Rows first .. first + blockRows of the correlation matrix (fewer at its end).
  Eigen::MatrixXd correlationBlock(Eigen::Index first) const {
    // The last block is trimmed to what remains: with 10 observers and blockRows 4, first 8 gives
    // min(4, 10 - 8) = 2 rows.
    return correlationRows(a.standardized, g, first, std::min(blockRows, matrixSize() - first));
  }
};

}  // namespace

// Writes the summary figures, the reliability lines and their notes first; the observer table and
// the correlation matrix follow only when there are enough complete stimuli and observers, and the
// matrix only up to the observer limit.
void agreementText(Sink& out, const Control&, const Analysis& a, int number) {
  heading(out, number);
  const ObserverAgreement v(a);
  Notes notes;
  const Agreement& g = v.g;
  const auto& ko = v.observers;
  out.line("Stimuli rated by every remaining observer: " + std::to_string(a.completeRows.size()));
  out.line("Observers: " + std::to_string(ko.size()));
  out.line(labelled("Mean inter-observer correlation", g.meanR, 4));
  out.line(alphaLine(g.alpha, a.alphaInterval));
  out.line(labelled("Standardized alpha", g.standardizedAlpha, 4));
  out.line(labelled("Mean square between stimuli", g.msBetweenStimuli, 4));
  out.line(labelled("Mean square within stimuli", g.msWithinStimuli, 4));
  out.line(labelled("Mean square between observers", g.msBetweenObservers, 4));
  out.line(labelled("Mean square residual", g.msResidual, 4));
  // Each ICC line takes its value from the agreement figures and its interval and test from
  // iccTests at the same index.
  for (std::size_t i = 0; i < 6; ++i) out.line(iccLine(kIccNames[i], g.icc[i], a.iccTests.icc[i]));
  // Krippendorff's alpha at every level, the interval level's line as it always was.
  for (std::size_t l = 0; l < kMeasurementLevels.size(); ++l)
    out.line(kMeasurementLevels[l] == MeasurementLevel::Interval
                 ? krippendorffLine(a.krippendorff)
                 : krippendorffLevelLine(kMeasurementLevels[l], a.krippendorffLevels[l]));
  out.line(pairwiseLine(a.pairwise));
  out.line(omegaLine(a.omega));
  out.line();
  for (const std::string& s : reliabilityLines(a.reliability)) out.line(s);
  // The notes are gathered before the early return, so the incomplete case still reports them.
  for (const auto& n : agreementNotes(a.iccTests, v.complete, a.krippendorff, a.pairwise))
    notes.add(n);
  for (const auto& n : reliabilityNotes(a.reliability, a.krippendorffLevels, a.omega)) notes.add(n);
  // Without two complete stimuli and two observers there is no table or matrix to write: only the
  // notes and the dot note close the display.
  if (!v.complete) {
    out.line();
    notes.add(kDotNote);
    notes.write(out);
    return;
  }
  out.line();
  out.line("Observer  Item-rest r  Alpha if deleted");
  std::string zeroVar;
  // j walks the kept observers in order, which is also the column order of the agreement figures;
  // ko[j] is the observer's own number, counted from 0, for the label.
  for (std::size_t j = 0; j < ko.size(); ++j) {
    std::string& b = out.buf();
    appendObserverLabel(b, ko[j]);
    appendFixedCell(b, g.itemRest(static_cast<Eigen::Index>(j)), 4, 12);
    appendFixedCell(b, g.alphaIfDeleted(static_cast<Eigen::Index>(j)), 4, 17);
    out.endLine();
    // An observer with no spread over the complete stimuli has undefined item-rest figures; their
    // names are gathered for one note.
    if (!g.hasSpread(static_cast<Eigen::Index>(j))) zeroVar += " " + observerName(ko[j]);
  }
  if (!zeroVar.empty())
    notes.add("observers who gave the same rating to every such stimulus have no correlations:" +
              zeroVar + ".");
  // Removing one of two observers leaves a single one, for which alpha has no value.
  if (ko.size() < 3) notes.add("alpha if deleted needs at least three observers.");
  // Above the limit the observer table is still written, but the matrix is replaced by a note.
  if (v.matrixLeftOut) {
    notes.add(matrixLeftOutNote(ko.size()));
    notes.add(kDotNote);
    notes.write(out);
    return;
  }
  out.line();
  out.line("Correlations among observers (stimuli rated by every remaining observer)");
  Table t;
  t.rows = t.cols = static_cast<int>(ko.size());
  t.labelHeader = kObserverHeader;
  t.label = [&ko](std::string& s, int i) {
    appendObserverLabel(s, ko[static_cast<std::size_t>(i)]);
  };
  t.column = [&ko](int j) { return observerName(ko[static_cast<std::size_t>(j)]); };
  // The matrix is symmetric: a panel's columns are rows of it.
  Eigen::MatrixXd block;
  Eigen::Index blockFirst = 0;
  // Because the matrix is symmetric, cell (i, j) is read as row j, column i of a block. Example:
  // blockRows 4 and j = 6 give blockFirst 4, a block of rows 4 to 7, and the value block(2, i).
  t.value = [&](int i, int j) {
    if (block.size() == 0 || j < blockFirst || j >= blockFirst + block.rows()) {
      blockFirst = j / v.blockRows * v.blockRows;
      block = v.correlationBlock(blockFirst);
    }
    return block(j - blockFirst, i);
  };
  t.decimals = 4;
  t.width = 7;
  t.what = "observers";
  writeTable(out, t);
  notes.add(kDotNote);
  notes.write(out);
}

namespace {

// The figures over every rating: Krippendorff's alpha at each level, omega, the variance
// components, ICC(A,.) and ICC(C,.), and the decision study.
// A Krippendorff's alpha with its bootstrap interval, under key.
void krippendorffJson(JsonOut& out, const char* key, const KrippendorffResult& k) {
  // Writes the alpha, its 95% interval as a two-element list, and the pairable-rating and
  // resampling counts with the seed, so the interval can be repeated.
  out.object(key, [&] {
    out.member("value", k.alpha);
    out.list("ci95", {k.ci.lower, k.ci.upper});
    out.member("pairableRatings", k.pairable);
    out.member("resamples", k.resamples);
    out.member("usableResamples", k.usableResamples);
    out.member("seed", k.seed);
  });
}

void reliabilityJson(JsonOut& out, const Analysis& a) {
  // Writes one figure with its 95% interval as an object under key.
  auto withInterval = [&](const char* key, double value, const Interval& ci) {
    out.object(key, [&] {
      out.member("value", value);
      out.list("ci95", {ci.lower, ci.upper});
    });
  };
  // As in the text, the interval level comes from the analysis's main Krippendorff result and
  // every other level from krippendorffLevels at the same index.
  out.object("krippendorffAlphaLevels", [&] {
    for (std::size_t l = 0; l < kMeasurementLevels.size(); ++l)
      krippendorffJson(out, levelName(kMeasurementLevels[l]),
                       kMeasurementLevels[l] == MeasurementLevel::Interval
                           ? a.krippendorff
                           : a.krippendorffLevels[l]);
  });
  out.object("omega", [&] {
    out.member("value", a.omega.omega);
    out.member("observers", a.omega.observers);
    out.member("stimuli", a.omega.stimuli);
    out.member("bounded", a.omega.bounded);
    out.member("observerLimit", kOmegaObserverLimit);
  });
  const Reliability& rel = a.reliability;
  const VarianceComponents& vc = rel.components;
  const double total = vc.total();
  // A component's share is its variance over the total, NaN when the total is not positive.
  auto component = [&](const char* key, double variance) {
    out.object(key, [&] {
      out.member("variance", variance);
      out.member("share", total > 0 ? variance / total : NAN);
    });
  };
  out.object("varianceComponents", [&] {
    out.member("method", "REML");
    out.member("ratings", vc.ratings);
    out.member("observers", vc.observers);
    out.member("stimuli", vc.stimuli);
    out.member("mean", vc.mean);
    component("stimulus", vc.stimulus);
    component("observer", vc.observer);
    component("residual", vc.residual);
  });
  out.object("reliability", [&] {
    out.member("k", rel.k);
    out.member("intervalMethod", kReliabilityIntervalMethod);
    out.object("icc", [&] {
      withInterval("ICC(A,1)", rel.agreement1.value, rel.agreement1.ci);
      withInterval("ICC(C,1)", rel.consistency1.value, rel.consistency1.ci);
      withInterval("ICC(A,k)", rel.agreementK.value, rel.agreementK.ci);
      withInterval("ICC(C,k)", rel.consistencyK.value, rel.consistencyK.ci);
    });
  });
  // A count of observers needed that is not above zero is written as null.
  auto needed = [&](const char* key, long n) {
    if (n > 0)
      out.member(key, n);
    else
      out.member(key, nullptr);
  };
  out.object("decisionStudy", [&] {
    out.array("rows", [&] {
      for (const DecisionRow& row : rel.decision)
        out.object([&] {
          out.member("observers", row.observers);
          out.member("eRho2", row.relative);
          out.member("phi", row.absolute);
        });
    });
    out.array("observersNeeded", [&] {
      for (std::size_t t = 0; t < kDecisionTargets.size(); ++t)
        out.object([&] {
          out.member("target", kDecisionTargets[t]);
          needed("eRho2", rel.relativeNeeded[t]);
          needed("phi", rel.absoluteNeeded[t]);
        });
    });
  });
}

}  // namespace

// Writes the same figures as the text display, plus the reliability, variance-component and
// decision-study objects that the text gives in its reliability lines.
void agreementJson(JsonOut& out, const Control&, const Analysis& a, int) {
  const ObserverAgreement v(a);
  const Agreement& g = v.g;
  const auto& ko = v.observers;
  const KrippendorffResult& k = a.krippendorff;
  out.member("completeStimuli", a.completeRows.size());
  out.member("observers", ko.size());
  out.member("meanInterObserverCorrelation", g.meanR);
  out.object("cronbachAlpha", [&] {
    out.member("value", g.alpha);
    out.list("ci95", {a.alphaInterval.lower, a.alphaInterval.upper});
  });
  out.member("standardizedAlpha", g.standardizedAlpha);
  out.object("meanSquares", [&] {
    out.member("betweenStimuli", g.msBetweenStimuli);
    out.member("withinStimuli", g.msWithinStimuli);
    out.member("betweenObservers", g.msBetweenObservers);
    out.member("residual", g.msResidual);
  });
  out.object("icc", [&] {
    for (std::size_t i = 0; i < 6; ++i) {
      const IccInference& t = a.iccTests.icc[i];
      out.object(kIccNames[i], [&] {
        out.member("value", g.icc[i]);
        out.list("ci95", {t.ci.lower, t.ci.upper});
        out.member("F", t.test.f);
        out.member("df1", t.test.df1);
        out.member("df2", t.test.df2);
        out.member("p", t.test.p);
      });
    }
  });
  krippendorffJson(out, "krippendorffAlphaInterval", k);
  out.object("pairwiseMeanCorrelation", [&] {
    out.member("value", a.pairwise.meanR);
    out.member("pairs", a.pairwise.pairs);
  });
  reliabilityJson(out, a);
  out.array("observerTable", [&] {
    // The loop condition writes an empty array when the table does not apply, rather than leaving
    // the key out.
    for (std::size_t j = 0; v.complete && j < ko.size(); ++j)
      out.object([&] {
        out.member("observer", ko[j] + 1);
        out.member("itemRestR", g.itemRest(static_cast<Eigen::Index>(j)));
        out.member("alphaIfDeleted", g.alphaIfDeleted(static_cast<Eigen::Index>(j)));
      });
  });
  // The observers' correlation matrix, its blocks of rows made and formatted on helper
  // threads; above the limit null, and the limit said.
  if (v.matrixLeftOut) {
    out.member("correlations", nullptr);
    out.member("correlationsLimit", kObserverMatrixLimit);
    return;
  }
  const Eigen::Index n = v.matrixSize();
  // The callback fills count rows of n values each, row after row, into `to`; each block is made
  // by correlationBlock from the block's first row.
  out.matrixRows("correlations", n, n, v.blockRows,
                 [&v, n](Eigen::Index first, Eigen::Index count, double* to) {
                   const Eigen::MatrixXd block = v.correlationBlock(first);
                   for (Eigen::Index i = 0; i < count; ++i)
                     for (Eigen::Index j = 0; j < n; ++j) *to++ = block(i, j);
                 });
}

}  // namespace scorva::displays
