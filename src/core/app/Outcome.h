// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a command did. Callers (tabrix-batch, tests) decide from this alone, never from
// what the page shows afterwards.
#include <string>
#include <utility>

namespace tabrix {

struct Outcome {
  enum class Kind {
    Done,     // the command did what it was asked
    Refused,  // a rule or the user said no; message is what the box said, empty when the
              // user cancelled a dialog and no box was shown
    Failed,   // a file could not be read or written, or a fault stopped it; message says why
  };
  Kind kind = Kind::Done;
  std::string message;

  static Outcome done() { return {}; }
  static Outcome refused(std::string message) { return {Kind::Refused, std::move(message)}; }
  static Outcome cancelled() { return {Kind::Refused, {}}; }
  static Outcome failed(std::string reason) { return {Kind::Failed, std::move(reason)}; }

  bool isDone() const { return kind == Kind::Done; }
  bool isRefused() const { return kind == Kind::Refused; }
  bool isFailed() const { return kind == Kind::Failed; }
};

}  // namespace tabrix
