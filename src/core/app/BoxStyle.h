// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message box styles and answers. The numbers are the box codes the program has always
// used (a Yes/No question with a question mark and No as the default is 292), so a style
// written as a sum of its parts still reads the same in tests and logs.
#include <cstdint>

namespace tabrix {

enum class BoxStyle : std::int32_t {
  OkOnly = 0,
  OkCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5,
  Critical = 16,
  Question = 32,
  Exclamation = 48,
  Information = 64,
  DefaultButton2 = 256,
  DefaultButton3 = 512,
};

constexpr BoxStyle operator|(BoxStyle a, BoxStyle b) {
  return static_cast<BoxStyle>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// The number of a style, as boxes have always been coded.
constexpr std::int32_t boxCode(BoxStyle s) {
  return static_cast<std::int32_t>(s);
}
// The button set of a style (OkOnly .. RetryCancel).
constexpr BoxStyle boxButtons(BoxStyle s) {
  return static_cast<BoxStyle>(boxCode(s) & 0x0F);
}
// The icon of a style (OkOnly for none, Critical .. Information).
constexpr BoxStyle boxIcon(BoxStyle s) {
  return static_cast<BoxStyle>(boxCode(s) & 0x70);
}
// Which button is the default: 0 the first, 1 the second, 2 the third.
constexpr int boxDefaultButton(BoxStyle s) {
  return (boxCode(s) & 0x300) >> 8;
}

// The button that closed a box.
enum class Answer : std::int32_t {
  None = 0,  // no box answered yet
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
};

constexpr std::int32_t answerCode(Answer a) {
  return static_cast<std::int32_t>(a);
}

}  // namespace tabrix
