// SPDX-License-Identifier: GPL-3.0-or-later
// Display 3: how the observers agree, on the stimuli every remaining observer rated (and,
// for Krippendorff's alpha and the pairwise mean r, on every pairable rating), with the
// observers' correlation matrix.
#include "agreement_text.hpp"
#include "displays/json.hpp"
#include "displays/text.hpp"
#include "displays/units.hpp"

namespace scorva::displays {

namespace {

const char* const kIccNames[6] = {"ICC(1,1)", "ICC(2,1)", "ICC(3,1)",
                                  "ICC(1,k)", "ICC(2,k)", "ICC(3,k)"};

// The figures are the analysis's own; the observers' matrix is made a block of rows at a
// time from the standardized ratings, so that it is never held whole.
struct ObserverAgreement {
  const Analysis& a;
  const Agreement& g;
  const std::vector<int>& observers;  // kept, counted from 0
  bool complete;  // at least two complete stimuli and two observers: the table and matrix
  Eigen::Index blockRows;
  explicit ObserverAgreement(const Analysis& an)
      : a(an),
        g(an.agreement),
        observers(an.removals.keptObservers),
        complete(an.completeRows.size() >= 2 && observers.size() >= 2),
        blockRows(correlationBlockRows(static_cast<Eigen::Index>(observers.size()))) {}
  Eigen::Index matrixSize() const { return complete ? a.standardized.cols() : 0; }
  // Rows first .. first + blockRows of the correlation matrix (fewer at its end).
  Eigen::MatrixXd correlationBlock(Eigen::Index first) const {
    return correlationRows(a.standardized, g, first, std::min(blockRows, matrixSize() - first));
  }
};

}  // namespace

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
  for (std::size_t i = 0; i < 6; ++i) out.line(iccLine(kIccNames[i], g.icc[i], a.iccTests.icc[i]));
  out.line(krippendorffLine(a.krippendorff));
  out.line(pairwiseLine(a.pairwise));
  for (const auto& n : agreementNotes(a.iccTests, v.complete, a.krippendorff, a.pairwise))
    notes.add(n);
  if (!v.complete) {
    out.line();
    notes.add(kDotNote);
    notes.write(out);
    return;
  }
  out.line();
  out.line("Observer  Item-rest r  Alpha if deleted");
  std::string zeroVar;
  for (std::size_t j = 0; j < ko.size(); ++j) {
    std::string& b = out.buf();
    appendObserverLabel(b, ko[j]);
    appendFixedCell(b, g.itemRest(static_cast<Eigen::Index>(j)), 4, 12);
    appendFixedCell(b, g.alphaIfDeleted(static_cast<Eigen::Index>(j)), 4, 17);
    out.endLine();
    if (!g.hasSpread(static_cast<Eigen::Index>(j))) zeroVar += " " + observerName(ko[j]);
  }
  if (!zeroVar.empty())
    notes.add("observers who gave the same rating to every such stimulus have no correlations:" +
              zeroVar + ".");
  if (ko.size() < 3) notes.add("alpha if deleted needs at least three observers.");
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

void agreementJson(JsonEntry& out, const Control&, const Analysis& a, int) {
  const ObserverAgreement v(a);
  const Agreement& g = v.g;
  Json icc;
  for (std::size_t i = 0; i < 6; ++i) {
    const IccInference& t = a.iccTests.icc[i];
    icc[kIccNames[i]] = {{"value", number(g.icc[i])},
                         {"ci95", Json::array({number(t.ci.lower), number(t.ci.upper)})},
                         {"F", number(t.test.f)},
                         {"df1", number(t.test.df1)},
                         {"df2", number(t.test.df2)},
                         {"p", number(t.test.p)}};
  }
  const auto& ko = v.observers;
  Json observers = Json::array();
  for (std::size_t j = 0; v.complete && j < ko.size(); ++j)
    observers.push_back(
        {{"observer", ko[j] + 1},
         {"itemRestR", number(g.itemRest(static_cast<Eigen::Index>(j)))},
         {"alphaIfDeleted", number(g.alphaIfDeleted(static_cast<Eigen::Index>(j)))}});
  const KrippendorffResult& k = a.krippendorff;
  out.member("completeStimuli", a.completeRows.size());
  out.member("observers", ko.size());
  out.member("meanInterObserverCorrelation", number(g.meanR));
  out.member(
      "cronbachAlpha",
      {{"value", number(g.alpha)},
       {"ci95", Json::array({number(a.alphaInterval.lower), number(a.alphaInterval.upper)})}});
  out.member("standardizedAlpha", number(g.standardizedAlpha));
  out.member("meanSquares", {{"betweenStimuli", number(g.msBetweenStimuli)},
                             {"withinStimuli", number(g.msWithinStimuli)},
                             {"betweenObservers", number(g.msBetweenObservers)},
                             {"residual", number(g.msResidual)}});
  out.member("icc", icc);
  out.member("krippendorffAlphaInterval",
             {{"value", number(k.alpha)},
              {"ci95", Json::array({number(k.ci.lower), number(k.ci.upper)})},
              {"pairableRatings", k.pairable},
              {"resamples", k.resamples},
              {"usableResamples", k.usableResamples},
              {"seed", k.seed}});
  out.member("pairwiseMeanCorrelation",
             {{"value", number(a.pairwise.meanR)}, {"pairs", a.pairwise.pairs}});
  out.member("observerTable", observers);
  // The observers' correlation matrix, written value by value as its blocks are made.
  JsonOut& o = out.openMember("correlations");
  std::ostream& s = o.stream();
  const Eigen::Index n = v.matrixSize();
  if (n == 0) s << "[]";
  for (Eigen::Index first = 0; first < n; first += v.blockRows) {
    const Eigen::MatrixXd block = v.correlationBlock(first);
    for (Eigen::Index i = 0; i < block.rows(); ++i) {
      s << (first + i == 0 ? "[\n" : ",\n");
      o.blanks(4);
      if (block.cols() == 0) s << "[]";
      for (Eigen::Index j = 0; j < block.cols(); ++j) {
        s << (j == 0 ? "[\n" : ",\n");
        o.blanks(5);
        o.put(number(block(i, j)), 5);
      }
      if (block.cols() > 0) {
        s << '\n';
        o.blanks(4);
        s << ']';
      }
    }
  }
  if (n > 0) {
    s << '\n';
    o.blanks(3);
    s << ']';
  }
}

}  // namespace scorva::displays
