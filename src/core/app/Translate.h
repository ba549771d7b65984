// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's language. Every text the core shows a user (a box, a caption, a tooltip, the
// summary, a validation message) is written here in English and passed through translate()
// where it is made; a program that speaks other languages installs a Translator, and
// without one every text stays the English one, byte for byte. Texts that go into files
// (the engine's data, control and parameter files) never pass through here.
//
// Qt's lupdate collects the texts: translate("Context", "Text") with two string literals,
// and TABRIX_TRANSLATE_NOOP("Context", "Text") for a text kept in a table and translated
// where it is used (translateMarked with the same context). A text with values in it is
// one whole sentence with %1, %2... filled in by fillIn, never glued from pieces, so a
// translator can put the values where the language wants them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tabrix {

class Translator {
 public:
  virtual ~Translator() = default;
  // sourceText in the user's language, as bytes in the system's code page; sourceText
  // itself when there is no translation.
  virtual std::string translate(const char* context, const char* sourceText) const = 0;
};

// The process's translator (nullptr: English). Set once at start, before any text is made;
// the translator must outlive every use.
void setTranslator(const Translator* translator);

// A literal text in the user's language: both arguments string literals, for lupdate.
std::string translate(const char* context, const char* sourceText);

// A text marked with TABRIX_TRANSLATE_NOOP elsewhere, in the user's language.
inline std::string translateMarked(const char* context, const char* sourceText) {
  return translate(context, sourceText);
}

// pattern with %1..%9 replaced by args[0]..args[8] in one pass (a value holding "%2" stays
// as it is); "%%" and a % before anything else are kept.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace tabrix

// Marks a text for translation where it is defined; it stays the English text.
#define TABRIX_TRANSLATE_NOOP(context, sourceText) sourceText
