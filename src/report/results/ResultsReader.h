// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a results file's document into RunResults, once: one reader for the title block and
// one for each display the charts and tables use. A value of the wrong kind is a
// ResultsError naming the key at fault ("displays.13.eigenvalues[2].kept: expected true or
// false"); a member that is absent reads as missing, as in the files of earlier engines.
#include <QJsonObject>
#include <QString>
#include <stdexcept>

#include "report/results/RunResults.h"

namespace tabrix::results {

class ResultsError : public std::runtime_error {
 public:
  ResultsError(const QString& key, const QString& what)
      : std::runtime_error((key + ": " + what).toStdString()), key_(key) {}
  const QString& key() const { return key_; }

 private:
  QString key_;
};

// The document's schema, or empty when it names none.
QString schemaOf(const QJsonObject& document);

// Throws ResultsError.
RunResults readRunResults(const QJsonObject& document);

}  // namespace tabrix::results
