// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/results/ResultsReader.h"

#include <QJsonArray>
#include <QJsonValue>

namespace tabrix::results {

namespace {

// A value of the document with the key path that leads to it, for the errors. A member
// that is absent reads as missing (files of earlier engines lack later members); one of the
// wrong kind is an error naming its key.
class Node {
 public:
  // Keeps the JSON value with its key path, such as "displays.13.eigenvalues[2].kept". The path
  // appears only in the ResultsError that fail throws.
  Node(QJsonValue value, QString path) : value_(std::move(value)), path_(std::move(path)) {}

  const QString& path() const { return path_; }
  // A member left out of its object and a member written as null both count as absent here.
  // integer, text and boolean default only when the member is left out: for them null is a value
  // of the wrong kind and fails.
  bool absent() const { return value_.isUndefined() || value_.isNull(); }

  bool has(const char* key) const { return object().contains(QLatin1String(key)); }
  // Goes through object(). When this node is itself left out, object() gives an empty object, so
  // lookups chained below a missing parent all end in left-out values. For example,
  // run["principalComponents"]["minimumEigenvalue"] on a file without principalComponents reads as
  // NaN, not as an error.
  Node operator[](const char* key) const {
    const QString name = QLatin1String(key);
    // At the root the path is empty, so the first keys carry no leading dot: "run", then
    // "run.title".
    return Node(object().value(name), path_.isEmpty() ? name : path_ + "." + name);
  }

  // A left-out list reads as empty, while a null list fails with "expected a list". Each item's
  // path gets its index appended, e.g. "run.conditions[0]".
  std::vector<Node> items() const {
    std::vector<Node> out;
    if (value_.isUndefined()) return out;
    if (!value_.isArray()) fail("expected a list");
    const QJsonArray a = value_.toArray();
    out.reserve(static_cast<std::size_t>(a.size()));
    for (qsizetype i = 0; i < a.size(); ++i)
      out.emplace_back(a[i], path_ + "[" + QString::number(i) + "]");
    return out;
  }

  // A number, or NaN for null.
  double number() const {
    // Null or left out gives kMissing (NaN). This is how the skimmer's nulls and the figures of
    // earlier engines end up as NaN.
    if (absent()) return kMissing;
    if (!value_.isDouble()) fail("expected a number or null");
    return value_.toDouble();
  }
  long long integer() const {
    if (value_.isUndefined()) return 0;
    // The value must be a JSON number equal to its integer conversion. 3 and 3.0 pass, while 2.5
    // fails because its conversion differs.
    if (!value_.isDouble() || value_.toDouble() != double(value_.toInteger()))
      fail("expected a whole number");
    return value_.toInteger();
  }
  QString text() const {
    if (value_.isUndefined()) return {};
    if (!value_.isString()) fail("expected a text");
    return value_.toString();
  }
  // Null or left out gives no value; any other value must be a string.
  std::optional<QString> textOrNull() const {
    if (absent()) return std::nullopt;
    return text();
  }
  bool boolean() const {
    if (value_.isUndefined()) return false;
    if (!value_.isBool()) fail("expected true or false");
    return value_.toBool();
  }
  std::vector<double> numbers() const {
    std::vector<double> out;
    for (const Node& n : items()) out.push_back(n.number());
    return out;
  }
  // A left-out interval is two NaNs. A present value must be a two-item list, and either bound may
  // be null, which gives NaN.
  Interval interval() const {
    if (value_.isUndefined()) return {};
    const std::vector<Node> two = items();
    if (two.size() != 2) fail("expected [lower, upper]");
    return {two[0].number(), two[1].number()};
  }
  // A left-out value gives an empty object, so has() is false and every member reads as left out.
  QJsonObject object() const {
    if (value_.isUndefined()) return {};
    if (!value_.isObject()) fail("expected an object");
    return value_.toObject();
  }
  [[noreturn]] void fail(const QString& what) const { throw ResultsError(path_, what); }

 private:
  QJsonValue value_;
  QString path_;
};

// Every member is read with the defaults above, so a title block lacking any part still loads.
// mismatchWithReport then compares what was read against the report's text.
RunInfo readRun(const Node& run) {
  RunInfo r;
  r.title = run["title"].text();
  r.dataFile = run["dataFile"].text();
  auto counts = [](const Node& c) { return Counts{c["read"].integer(), c["analysed"].integer()}; };
  r.observers = counts(run["observers"]);
  r.stimuli = counts(run["stimuli"]);
  for (const Node& c : run["conditions"].items())
    r.conditions.push_back({c["name"].text(), c["from"].integer(), c["to"].integer()});
  // If the rules are left out or null, both limits are NaN, the value RunInfo uses for a rule that
  // is off.
  const Node rules = run["removalRules"];
  r.minCorrelationWithGroup = rules["minCorrelationWithGroup"].number();
  r.maxRange = rules["maxRange"].number();
  const Node removals = run["removals"];
  for (const Node& o : removals["observers"].items())
    r.removedObservers.push_back({o["observer"].integer(), o["reason"].text()});
  for (const Node& s : removals["stimuli"].items())
    r.removedStimuli.push_back({s["stimulus"].integer(), s["name"].text(), s["reason"].text()});
  r.minimumEigenvalue = run["principalComponents"]["minimumEigenvalue"].number();
  return r;
}

AgreementFigures readAgreement(const Node& d) {
  AgreementFigures a;
  a.meanInterObserverCorrelation = d["meanInterObserverCorrelation"].number();
  const Node alpha = d["cronbachAlpha"];
  a.cronbachAlpha = alpha["value"].number();
  a.cronbachAlphaCi95 = alpha["ci95"].interval();
  a.standardizedAlpha = d["standardizedAlpha"].number();
  const Node icc = d["icc"];
  // Each ICC figure is stored under its own key, whatever the name. The map keeps them in name
  // order.
  for (const QString& name : icc.object().keys()) {
    const Node i(icc.object().value(name), icc.path() + "." + name);
    a.icc[name] = {i["value"].number(), i["ci95"].interval(), i["F"].number(),
                   i["df1"].number(),   i["df2"].number(),    i["p"].number()};
  }
  // has() is checked first so that files without the member leave the optional unset. A member
  // that is present but null fails in object().
  if (d.has("krippendorffAlphaInterval")) {
    const Node k = d["krippendorffAlphaInterval"];
    a.krippendorff = Estimate{k["value"].number(), k["ci95"].interval()};
  }
  auto estimate = [](const Node& e) { return Estimate{e["value"].number(), e["ci95"].interval()}; };
  // Figures keyed by name, each read by `read`.
  auto keyed = [](const Node& n, auto&& read) {
    for (const QString& name : n.object().keys())
      read(name, Node(n.object().value(name), n.path() + "." + name));
  };
  keyed(d["krippendorffAlphaLevels"],
        [&](const QString& name, const Node& k) { a.krippendorffLevels[name] = estimate(k); });
  if (d.has("omega")) {
    const Node w = d["omega"];
    a.omega = AgreementFigures::Omega{w["value"].number(), w["observers"].integer(),
                                      w["stimuli"].integer()};
  }
  // Only the presence of "reliability" decides this block. The sibling members varianceComponents
  // and decisionStudy are read in it too, and if they are left out their fields keep their
  // defaults.
  if (d.has("reliability")) {
    AgreementFigures::Reliability r;
    const Node v = d["varianceComponents"];
    r.ratings = v["ratings"].integer();
    r.observers = v["observers"].integer();
    r.stimuli = v["stimuli"].integer();
    r.mean = v["mean"].number();
    auto component = [](const Node& c) {
      return AgreementFigures::Component{c["variance"].number(), c["share"].number()};
    };
    r.stimulus = component(v["stimulus"]);
    r.observer = component(v["observer"]);
    r.residual = component(v["residual"]);
    const Node rel = d["reliability"];
    r.k = rel["k"].number();
    r.intervalMethod = rel["intervalMethod"].text();
    keyed(rel["icc"], [&](const QString& name, const Node& e) { r.icc[name] = estimate(e); });
    const Node study = d["decisionStudy"];
    for (const Node& row : study["rows"].items())
      r.decision.push_back(
          {row["observers"].integer(), row["eRho2"].number(), row["phi"].number()});
    // Null or left out means no number of observers reaches the target. Such entries are kept as
    // empty optionals rather than as 0.
    auto count = [](const Node& n) {
      return n.absent() ? std::nullopt : std::optional<long long>(n.integer());
    };
    for (const Node& t : study["observersNeeded"].items())
      r.needed.push_back({t["target"].number(), count(t["eRho2"]), count(t["phi"])});
    a.reliability = std::move(r);
  }
  return a;
}

std::vector<StimulusFigures> readStimuli(const Node& d) {
  std::vector<StimulusFigures> out;
  for (const Node& s : d["stimuli"].items()) {
    StimulusFigures f;
    f.stimulus = s["stimulus"].integer();
    f.name = s["name"].text();
    // A null or left-out condition becomes the empty string, which StimulusFigures documents as
    // lying in no condition.
    f.condition = s["condition"].textOrNull().value_or(QString());
    f.n = s["n"].integer();
    f.mean = s["mean"].number();
    f.median = s["median"].number();
    f.sd = s["sd"].number();
    f.meanCi95 = s["ci95"].interval();
    f.meanZ = s["meanZ"].number();
    f.meanLsr = s["meanLsr"].number();
    f.baselineZ = s["baselineZ"].number();
    f.baselineLsr = s["baselineLsr"].number();
    out.push_back(std::move(f));
  }
  return out;
}

DistributionFigures readDistribution(const Node& d) {
  DistributionFigures f;
  // Both lists are taken in file order. Nothing here checks that each row's counts match values in
  // length.
  f.values = d["values"].numbers();
  for (const Node& s : d["stimuli"].items())
    f.stimuli.push_back({s["stimulus"].integer(), s["counts"].numbers()});
  return f;
}

MeasurePairs readMeasurePairs(const Node& d) {
  MeasurePairs m;
  m.threshold = d["threshold"].number();
  for (const Node& p : d["pairs"].items())
    m.pairs.push_back({p["horizontal"].text(), p["vertical"].text(), p["r"].number()});
  return m;
}

EigenvalueFigures readEigenvalues(const Node& d) {
  EigenvalueFigures f;
  for (const Node& o : d["observers"].items()) f.observers.push_back(o.integer());
  for (const Node& e : d["eigenvalues"].items())
    f.eigenvalues.push_back({e["component"].integer(), e["eigenvalue"].number(),
                             e["proportion"].number(), e["cumulative"].number(),
                             e["kept"].boolean()});
  return f;
}

// Each row is a list of numbers that may be null (NaN). A null row fails because items() rejects
// null.
std::vector<std::vector<double>> readMatrix(const Node& m) {
  std::vector<std::vector<double>> rows;
  for (const Node& r : m.items()) rows.push_back(r.numbers());
  return rows;
}

LoadingFigures readLoadings(const Node& d) {
  // kept is read as a whole number and then narrowed to int.
  return {static_cast<int>(d["kept"].integer()), readMatrix(d["loadings"])};
}

ScoreFigures readScores(const Node& d) {
  ScoreFigures f;
  f.kept = static_cast<int>(d["kept"].integer());
  for (const Node& s : d["stimuli"].items())
    f.stimuli.push_back({s["stimulus"].integer(), s["name"].text()});
  f.scores = readMatrix(d["scores"]);
  return f;
}

std::vector<ObserverFigures> readObservers(const Node& d) {
  std::vector<ObserverFigures> out;
  for (const Node& o : d["observers"].items())
    out.push_back({o["observer"].integer(), o["n"].integer(), o["missing"].integer(),
                   o["mean"].number(), o["sd"].number(), o["min"].number(), o["max"].number(),
                   o["range"].number(), o["rGroup"].number(), o["removed"].textOrNull()});
  return out;
}

}  // namespace

QString schemaOf(const QJsonObject& document) {
  // A schema member that is left out or not a string yields an empty string, which then never
  // equals kResultsSchema.
  return document.value(QLatin1String("schema")).toString();
}

RunResults readRunResults(const QJsonObject& document) {
  // An empty root path makes error keys start at the top-level member name.
  const Node root(document, QString());
  RunResults r;
  r.run = readRun(root["run"]);
  const Node displays = root["displays"];
  // The skimmer in Results.cpp has already replaced the large members of displays 1, 2, 9 to 12
  // and display 3's correlations with null. Those displays fall to the default case below, and
  // readAgreement never reads "correlations", so the nulls cause no errors.
  for (const QString& key : displays.object().keys()) {
    const Node d(displays.object().value(key), "displays." + key);
    bool isNumber = false;
    const int number = key.toInt(&isNumber);
    // Keys must parse as positive integers: "13" gives 13, while "0" or "summary" throws with the
    // display's path.
    if (!isNumber || number < 1) d.fail("expected a display number as the key");
    // The name is stored for every display, read or not, so that mismatchWithDisplays compares
    // every number the file holds.
    r.displays[number] = d["name"].text();
    switch (number) {
      case 3:
        r.agreement = readAgreement(d);
        break;
      case 4:
        r.stimuli = readStimuli(d);
        break;
      case 5:
        r.distribution = readDistribution(d);
        break;
      case 8:
        r.measurePairs = readMeasurePairs(d);
        break;
      case 13:
        r.eigenvalues = readEigenvalues(d);
        break;
      case 14:
        r.loadings = readLoadings(d);
        break;
      case 15:
        r.scores = readScores(d);
        break;
      case 19:
        r.observers = readObservers(d);
        break;
      default:
        break;  // a display no chart or table reads
    }
  }
  return r;
}

QString RunResults::displayName(int number) const {
  const auto it = displays.find(number);
  return it == displays.end() ? QString() : it->second;
}

// Condition ranges include both ends and are tried in order, so overlapping ranges give the first
// one. For example, with conditions 1–10 and 11–20, stimulus 15 gives 1. Both the first condition
// and no condition give 0.
int RunResults::conditionOf(long long stimulus) const {
  for (std::size_t i = 0; i < run.conditions.size(); ++i)
    if (stimulus >= run.conditions[i].from && stimulus <= run.conditions[i].to) return int(i);
  return 0;
}

std::optional<Measure> measureNamed(const QString& name) {
  // Names must match exactly, with this case and spacing. Any other name gives no measure.
  static const std::map<QString, Measure> names = {
      {"Mean", Measure::Mean},        {"Median", Measure::Median},
      {"Mean Z", Measure::MeanZ},     {"Mean LSR", Measure::MeanLsr},
      {"Base Z", Measure::BaselineZ}, {"Base LSR", Measure::BaselineLsr}};
  const auto it = names.find(name);
  return it == names.end() ? std::nullopt : std::optional<Measure>(it->second);
}

double measureOf(const StimulusFigures& s, Measure m) {
  switch (m) {
    case Measure::Mean:
      return s.mean;
    case Measure::Median:
      return s.median;
    case Measure::MeanZ:
      return s.meanZ;
    case Measure::MeanLsr:
      return s.meanLsr;
    case Measure::BaselineZ:
      return s.baselineZ;
    case Measure::BaselineLsr:
      return s.baselineLsr;
  }
  // Reached only for a Measure value outside the six enumerators. It returns NaN, like a missing
  // figure.
  return kMissing;
}

}  // namespace tabrix::results
