#include "results_json.hpp"

#include "report.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace scorva {

namespace {

using Json = nlohmann::ordered_json;

// A value that is not finite is missing: null, never a number that could be read as one.
Json number(double v) {
  return std::isfinite(v) ? Json(v) : Json(nullptr);
}

Json optionalNumber(const std::optional<double>& v) {
  return v ? number(*v) : Json(nullptr);
}

Json interval(const Interval& ci) {
  return Json::array({number(ci.lower), number(ci.upper)});
}

Json numbers(const std::vector<int>& indices) {
  Json a = Json::array();
  for (int i : indices) a.push_back(i + 1);
  return a;
}

// rows x cols of value(i, j), row-major.
template <class F>
Json matrix(Eigen::Index rows, Eigen::Index cols, F&& value) {
  Json m = Json::array();
  for (Eigen::Index i = 0; i < rows; ++i) {
    Json row = Json::array();
    for (Eigen::Index j = 0; j < cols; ++j) row.push_back(number(value(i, j)));
    m.push_back(std::move(row));
  }
  return m;
}

Json matrix(const Eigen::MatrixXd& m) {
  return matrix(m.rows(), m.cols(), [&m](Eigen::Index i, Eigen::Index j) { return m(i, j); });
}

std::string stimulusName(const Control& c, int s) {
  if (c.names.empty()) return "";
  std::string n = c.names[static_cast<std::size_t>(s)].substr(0, 10);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

Json titleBlock(const Control& c, const Analysis& a) {
  Json t;
  t["title"] = c.title;
  t["dataFile"] = c.dataPath;
  t["observers"] = {{"read", c.observers}, {"analysed", a.removals.keptObservers.size()}};
  t["stimuli"] = {{"read", c.stimuli}, {"analysed", a.removals.keptStimuli.size()}};
  t["responses"] = c.responses;
  Json scale = Json::array();
  for (int k = 0; k < c.responses; ++k)
    scale.push_back({{"input", c.inScale[static_cast<std::size_t>(k)]},
                     {"output", c.outScale[static_cast<std::size_t>(k)]}});
  t["scale"] = scale;
  t["outputMissingText"] = c.outMissing;
  t["unmatchedRatings"] = a.unmatched;
  Json conditions = Json::array();
  for (const auto& cd : c.conditions)
    conditions.push_back({{"name", cd.name}, {"from", cd.from}, {"to", cd.to}});
  t["conditions"] = conditions;
  t["removalRules"] = {{"missingPerObserver", optionalNumber(c.rem1)},
                       {"missingPerStimulus", optionalNumber(c.rem2)},
                       {"minCorrelationWithGroup", optionalNumber(c.rem3)},
                       {"maxRange", optionalNumber(c.rem4)}};
  Json removed = {{"observers", Json::array()}, {"stimuli", Json::array()}};
  for (std::size_t o = 0; o < a.removals.observer.size(); ++o)
    if (!a.removals.observer[o].empty())
      removed["observers"].push_back({{"observer", o + 1}, {"reason", a.removals.observer[o]}});
  for (std::size_t s = 0; s < a.removals.stimulus.size(); ++s)
    if (!a.removals.stimulus[s].empty())
      removed["stimuli"].push_back({{"stimulus", s + 1},
                                    {"name", stimulusName(c, static_cast<int>(s))},
                                    {"reason", a.removals.stimulus[s]}});
  t["removals"] = removed;
  t["principalComponents"] = {
      {"minimumEigenvalue", c.minEigenvalue ? number(*c.minEigenvalue) : Json(1.0)},
      {"components", c.components ? Json(*c.components) : Json(nullptr)}};
  t["scattergramThreshold"] = number(c.threshold);
  t["notes"] = c.notes;
  return t;
}

Json stimuliOf(const Control& c, const std::vector<int>& stim) {
  Json s = Json::array();
  for (int i : stim) s.push_back({{"stimulus", i + 1}, {"name", stimulusName(c, i)}});
  return s;
}

Json rawRatings(const Control& c, const Analysis& a, const std::vector<int>& stim,
                const std::vector<int>& obs) {
  return {{"stimuli", stimuliOf(c, stim)},
          {"observers", numbers(obs)},
          {"ratings",
           matrix(static_cast<Eigen::Index>(stim.size()), static_cast<Eigen::Index>(obs.size()),
                  [&](Eigen::Index i, Eigen::Index j) {
                    return a.ratings(stim[static_cast<std::size_t>(i)],
                                     obs[static_cast<std::size_t>(j)]);
                  })}};
}

Json agreementJson(const Analysis& a) {
  const Agreement& g = a.agreement;
  const char* names[6] = {"ICC(1,1)", "ICC(2,1)", "ICC(3,1)", "ICC(1,k)", "ICC(2,k)", "ICC(3,k)"};
  Json icc;
  for (std::size_t i = 0; i < 6; ++i) {
    const IccInference& t = a.iccTests.icc[i];
    icc[names[i]] = {{"value", number(g.icc[i])}, {"ci95", interval(t.ci)},
                     {"F", number(t.test.f)},     {"df1", number(t.test.df1)},
                     {"df2", number(t.test.df2)}, {"p", number(t.test.p)}};
  }
  const auto& ko = a.removals.keptObservers;
  Json observers = Json::array();
  const bool complete = a.completeRows.size() >= 2 && ko.size() >= 2;
  for (std::size_t j = 0; complete && j < ko.size(); ++j)
    observers.push_back(
        {{"observer", ko[j] + 1},
         {"itemRestR", number(g.itemRest(static_cast<Eigen::Index>(j)))},
         {"alphaIfDeleted", number(g.alphaIfDeleted(static_cast<Eigen::Index>(j)))}});
  const KrippendorffResult& k = a.krippendorff;
  return {{"completeStimuli", a.completeRows.size()},
          {"observers", ko.size()},
          {"meanInterObserverCorrelation", number(g.meanR)},
          {"cronbachAlpha", {{"value", number(g.alpha)}, {"ci95", interval(a.alphaInterval)}}},
          {"standardizedAlpha", number(g.standardizedAlpha)},
          {"meanSquares",
           {{"betweenStimuli", number(g.msBetweenStimuli)},
            {"withinStimuli", number(g.msWithinStimuli)},
            {"betweenObservers", number(g.msBetweenObservers)},
            {"residual", number(g.msResidual)}}},
          {"icc", icc},
          {"krippendorffAlphaInterval",
           {{"value", number(k.alpha)},
            {"ci95", interval(k.ci)},
            {"pairableRatings", k.pairable},
            {"resamples", k.resamples},
            {"usableResamples", k.usableResamples},
            {"seed", k.seed}}},
          {"pairwiseMeanCorrelation",
           {{"value", number(a.pairwise.meanR)}, {"pairs", a.pairwise.pairs}}},
          {"observerTable", observers}};
  // "correlations", the observers' matrix, follows: writeObserverCorrelations writes it.
}

Json stimulusTable(const Control& c, const Analysis& a) {
  Json rows = Json::array();
  const auto& ks = a.removals.keptStimuli;
  for (std::size_t i = 0; i < ks.size(); ++i) {
    const StimulusStats& st = a.stimuli[i];
    rows.push_back(
        {{"stimulus", ks[i] + 1},
         {"name", stimulusName(c, ks[i])},
         {"condition", st.condition >= 0
                           ? Json(c.conditions[static_cast<std::size_t>(st.condition)].name)
                           : Json(nullptr)},
         {"n", st.n},
         {"mean", number(st.mean)},
         {"median", number(st.median)},
         {"sd", number(st.sd)},
         {"meanZ", number(st.meanZ)},
         {"meanLsr", number(st.meanLsr)},
         {"baselineZ", number(st.baselineZ)},
         {"baselineLsr", number(st.baselineLsr)}});
  }
  return rows;
}

Json distribution(const Control& c, const Analysis& a) {
  std::vector<int> values(c.outScale.begin(), c.outScale.begin() + c.responses);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  Json rows = Json::array();
  std::vector<long> total(values.size() + 1, 0);
  for (int s : a.removals.keptStimuli) {
    std::vector<long> counts(values.size() + 1, 0);
    for (int o : a.removals.keptObservers) {
      const double x = a.ratings(s, o);
      if (!std::isfinite(x)) {
        ++counts.back();
        continue;
      }
      ++counts[static_cast<std::size_t>(
          std::lower_bound(values.begin(), values.end(), static_cast<int>(x)) - values.begin())];
    }
    for (std::size_t k = 0; k < counts.size(); ++k) total[k] += counts[k];
    rows.push_back({{"stimulus", s + 1},
                    {"name", stimulusName(c, s)},
                    {"counts", std::vector<long>(counts.begin(), counts.end() - 1)},
                    {"missing", counts.back()}});
  }
  return {{"values", values},
          {"stimuli", rows},
          {"total", std::vector<long>(total.begin(), total.end() - 1)},
          {"totalMissing", total.back()}};
}

Json measureNames() {
  return Json(std::vector<std::string>(kMeasureNames, kMeasureNames + MeasureCount));
}

Json adjustedMatrix(const Control& c, const Analysis& a, int d) {
  const bool isLsr = d == 10 || d == 12, isBase = d == 11 || d == 12;
  auto value = [&](Eigen::Index i, Eigen::Index j) { return isLsr ? a.lsr(i, j) : a.z(i, j); };
  const std::vector<double>& offset = isLsr ? a.baselineLsr : a.baselineZ;
  Json means = Json::array();
  for (const StimulusStats& st : a.stimuli)
    means.push_back(
        number(isBase ? (isLsr ? st.baselineLsr : st.baselineZ) : (isLsr ? st.meanLsr : st.meanZ)));
  return {{"stimuli", stimuliOf(c, a.removals.keptStimuli)},
          {"observers", numbers(a.removals.keptObservers)},
          {"values", matrix(a.kept.rows(), a.kept.cols(),
                            [&](Eigen::Index i, Eigen::Index j) {
                              return isBase ? value(i, j) - offset[static_cast<std::size_t>(j)]
                                            : value(i, j);
                            })},
          {"means", means}};
}

Json observerTable(const Analysis& a) {
  Json rows = Json::array();
  for (std::size_t o = 0; o < a.observers.size(); ++o) {
    const ObserverStats& st = a.observers[o];
    rows.push_back({{"observer", o + 1},
                    {"n", st.n},
                    {"missing", st.missing},
                    {"mean", number(st.mean)},
                    {"sd", number(st.sd)},
                    {"min", number(st.min)},
                    {"max", number(st.max)},
                    {"range", number(st.range)},
                    {"rGroup", number(st.rGroup)},
                    {"removed", a.removals.observer[o].empty() ? Json(nullptr)
                                                               : Json(a.removals.observer[o])}});
  }
  return rows;
}

Json display(int d, const Control& c, const Analysis& a) {
  const auto& ks = a.removals.keptStimuli;
  const auto& ko = a.removals.keptObservers;
  const Eigen::MatrixXd measures = measureMatrix(a);
  Json j;
  switch (d) {
    case 1: {
      std::vector<int> s(static_cast<std::size_t>(a.ratings.rows())),
          o(static_cast<std::size_t>(a.ratings.cols()));
      for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int>(i);
      for (std::size_t i = 0; i < o.size(); ++i) o[i] = static_cast<int>(i);
      return rawRatings(c, a, s, o);
    }
    case 2: {
      const bool removed = ko.size() != static_cast<std::size_t>(c.observers) ||
                           ks.size() != static_cast<std::size_t>(c.stimuli);
      return removed ? rawRatings(c, a, ks, ko) : Json{{"nothingRemoved", true}};
    }
    case 3:
      return agreementJson(a);
    case 4:
      return {{"stimuli", stimulusTable(c, a)}};
    case 5:
      return distribution(c, a);
    case 6:
      return {{"measures", measureNames()}, {"correlations", matrix(columnCorrelations(measures))}};
    case 7: {
      j = {{"measures", measureNames()}, {"conditionMeans", matrix(a.conditionMeans)}};
      j["correlations"] =
          c.conditions.size() >= 3 ? matrix(columnCorrelations(a.conditionMeans)) : Json(nullptr);
      return j;
    }
    case 8: {
      const Eigen::MatrixXd r = columnCorrelations(measures);
      Json pairs = Json::array();
      for (int x = 0; x < MeasureCount; ++x)
        for (int y = x + 1; y < MeasureCount; ++y)
          if (std::isfinite(r(x, y)) && r(x, y) < c.threshold)
            pairs.push_back({{"horizontal", kMeasureNames[x]},
                             {"vertical", kMeasureNames[y]},
                             {"r", number(r(x, y))}});
      return {{"threshold", number(c.threshold)}, {"pairs", pairs}};
    }
    case 9:
    case 10:
    case 11:
    case 12:
      return adjustedMatrix(c, a, d);
    case 13: {
      Json rows = Json::array();
      const Eigen::VectorXd& e = a.pca.eigenvalues;
      const double total = e.size() ? e.sum() : NAN;
      double cum = 0;
      for (Eigen::Index i = 0; i < e.size(); ++i) {
        cum += e(i);
        rows.push_back({{"component", i + 1},
                        {"eigenvalue", number(e(i))},
                        {"proportion", number(e(i) / total)},
                        {"cumulative", number(cum / total)},
                        {"kept", i < a.pca.kept}});
      }
      return {{"observers", numbers([&] {
                 std::vector<int> v;
                 for (int p : a.pcaObservers) v.push_back(ko[static_cast<std::size_t>(p)]);
                 return v;
               }())},
              {"completeStimuli", a.completeRows.size()},
              {"eigenvalues", rows}};
    }
    case 14:
    case 16:
      return {{"kept", a.pca.kept},
              {"loadings", a.pca.kept ? matrix(a.pca.loadings) : Json::array()}};
    case 15:
    case 17: {
      std::vector<int> rows;
      for (int r : a.completeRows) rows.push_back(ks[static_cast<std::size_t>(r)]);
      return {{"kept", a.pca.kept},
              {"stimuli", stimuliOf(c, rows)},
              {"scores", a.pca.kept ? matrix(a.scores) : Json::array()}};
    }
    case 18: {
      Json m = Json::array();
      std::vector<double> sc(a.completeRows.size()), me(a.completeRows.size());
      for (int k = 0; k < a.pca.kept; ++k) {
        Json row = Json::array();
        for (int mm = 0; mm < MeasureCount; ++mm) {
          for (std::size_t i = 0; i < a.completeRows.size(); ++i) {
            sc[i] = a.scores(static_cast<Eigen::Index>(i), k);
            me[i] = measures(a.completeRows[i], mm);
          }
          row.push_back(
              number(pairwiseCorrelation(sc.data(), me.data(), static_cast<int>(sc.size()))));
        }
        m.push_back(row);
      }
      return {{"measures", measureNames()}, {"correlations", m}};
    }
    case 19:
      return {{"observers", observerTable(a)}};
    default:
      return j;
  }
}

}  // namespace

void writeResultsJson(std::ostream& out, const Control& c, const Analysis& a) {
  // The document is written a display at a time, each made, written and dropped before the
  // next is made, in the layout of a whole document's dump (one blank a level), so that
  // only the largest display is ever held; display 3's observer matrix is not held at all.
  nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(out), ' ',
                                                Json::error_handler_t::replace);
  auto put = [&serializer](const Json& value, unsigned indent) {
    serializer.dump(value, true, false, 1, indent);
  };
  const auto blanks = [&out](unsigned n) {
    for (unsigned i = 0; i < n; ++i) out.put(' ');
  };
  // Display 3's entry: its members as a dump writes them, then its observers' correlation
  // matrix, made a block of rows at a time (as the report makes it) and written value by
  // value as it is made.
  const auto putDisplay3 = [&](const Json& entry) {
    out << "{\n";
    for (const auto& [key, value] : entry.items()) {
      blanks(3);
      put(Json(key), 3);
      out << ": ";
      put(value, 3);
      out << ",\n";
    }
    blanks(3);
    put(Json("correlations"), 3);
    out << ": ";
    const Agreement& g = a.agreement;
    const bool complete = a.completeRows.size() >= 2 && a.removals.keptObservers.size() >= 2;
    const Eigen::Index k = complete ? a.standardized.cols() : 0;
    if (k == 0) out << "[]";
    const Eigen::Index blockRows = correlationBlockRows(k);
    for (Eigen::Index first = 0; first < k; first += blockRows) {
      const Eigen::MatrixXd block =
          correlationRows(a.standardized, g, first, std::min(blockRows, k - first));
      for (Eigen::Index i = 0; i < block.rows(); ++i) {
        out << (first + i == 0 ? "[\n" : ",\n");
        blanks(4);
        if (block.cols() == 0) out << "[]";
        for (Eigen::Index j = 0; j < block.cols(); ++j) {
          out << (j == 0 ? "[\n" : ",\n");
          blanks(5);
          put(number(block(i, j)), 5);
        }
        if (block.cols() > 0) {
          out << '\n';
          blanks(4);
          out << ']';
        }
      }
    }
    if (k > 0) {
      out << '\n';
      blanks(3);
      out << ']';
    }
    out << '\n';
    blanks(2);
    out << '}';
  };
  out << "{\n \"schema\": ";
  put(Json(kResultsSchema), 1);
  out << ",\n \"run\": ";
  put(titleBlock(c, a), 1);
  out << ",\n \"displays\": ";
  bool any = false;
  for (int d = 1; d <= 19; ++d) {
    if (!c.shown(d)) continue;
    Json entry = {{"display", d}, {"name", kDisplayNames[d - 1]}};
    entry.update(display(d, c, a));
    out << (any ? ",\n" : "{\n") << "  \"" << d << "\": ";
    if (d == 3)
      putDisplay3(entry);
    else
      put(entry, 2);
    any = true;
  }
  out << (any ? "\n }" : "{}") << "\n}\n";
}

}  // namespace scorva
