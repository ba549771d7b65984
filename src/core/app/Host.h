// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything that touches the desktop goes through these ports. The Qt window, the
// console of tabrix-batch and the scripted test host each implement them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/BoxStyle.h"

namespace tabrix {

class FieldRegistry;
struct PcaForm;
struct MissValForm;

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a modal box and returns the button that closed it. An empty title shows "Tabrix".
  virtual Answer show(const std::string& text, BoxStyle style, const std::string& title,
                      const std::string& helpFile, int context) = 0;
};

struct FileDialogRequest {
  std::string title;
  std::string filter;  // "Description(*.txt)|*.txt|..."
  std::string startFolder;
  std::string fileName;
  bool pathMustExist = false;
  bool fileMustExist = false;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen path, or nothing on Cancel.
  virtual std::optional<std::string> open(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> save(const FileDialogRequest& request) = 0;
};

enum class PrintRange { All, Selection };

class Printing {
 public:
  virtual ~Printing() = default;
  // The printer set-up dialog; false when cancelled or failed.
  virtual bool printSetup() = 0;
  // The printer dialog, offering "selection" when hasSelection; nothing on Cancel.
  virtual std::optional<PrintRange> printDialog(bool hasSelection) = 0;
  // Prints plain text (lines ended by CR, LF or CR LF) as one document on the printer
  // chosen last (or the default one); false on failure.
  virtual bool printText(const std::string& text) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void clear() = 0;
  virtual void setText(const std::string& text) = 0;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string get(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& defaultValue) = 0;
  virtual void save(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) = 0;
};

struct StartRequest {
  std::string program;  // full path of the executable, started directly (no shell)
  std::vector<std::string> arguments;
  std::string workingFolder;
  std::string stdinFile;   // empty: no redirection
  std::string stdoutFile;  // empty: no redirection
  std::string stderrFile;  // empty: read line by line when watched, else discarded
  bool hidden = true;
};

struct StartResult {
  bool started = false;
  std::int64_t id = 0;
  std::string error;  // why it could not be started
};

// Where a started process stands.
enum class ProcessState {
  Running,
  Exited,   // ended by itself; its exit code says how
  Crashed,  // died of a signal, or its end is unknown
};

struct ProcessStatus {
  ProcessState state = ProcessState::Exited;
  // Exited: the exit code. Crashed: minus the signal number, or -1 when unknown.
  int code = 0;
};

// What a started process tells its starter. The calls come from the program's event loop
// after start() has returned, never from inside start() or terminate().
struct ProcessWatch {
  // Each line it writes on standard error, without the line end, as it comes (only when
  // the request names no stderrFile).
  std::function<void(const std::string& line)> errorLine;
  // Once, when it has ended (never Running).
  std::function<void(ProcessStatus status)> finished;
};

class Processes {
 public:
  virtual ~Processes() = default;
  virtual std::optional<std::string> environment(const std::string& name) = 0;
  // The folder of the running program, ending with the path separator.
  virtual std::string ownFolder() = 0;
  // Starts a process and returns at once; what it does next arrives through the watch.
  virtual StartResult start(const StartRequest& request, ProcessWatch watch) = 0;
  // Asks a started process to stop (and makes sure it does); its end arrives as usual.
  virtual void terminate(std::int64_t id) = 0;
};

class Windows {
 public:
  virtual ~Windows() = default;
  // Shows the missing-value dialog modally at the given place (twips from the screen's
  // corner); returns when it is closed, by OK (its fields asked to close) or otherwise.
  virtual void showMissingValueDialog(MissValForm& dialog, int leftTwips, int topTwips) = 0;
  // Shows the PCA options dialog, or raises it when it is already shown (modeless).
  virtual void showPcaDialog(PcaForm& dialog) = 0;
  // The PCA dialog is destroyed by the logic: the window goes away.
  virtual void pcaDialogDestroyed() = 0;
  virtual void showAbout() = 0;
  // A text window (modeless, not waited for): the report read-only, the control file
  // editable. False when it could not be opened.
  virtual bool showTextFile(const std::string& path, bool editable) = 0;
  virtual void setBusy(bool busy) = 0;
  // The progress of the engine's run: shown with a Cancel button, which calls cancel;
  // updated with the fraction done (0..1) and the stage (one word); closed at the end.
  virtual void showProgress(const std::function<void()>& cancel) = 0;
  virtual void setProgress(double fraction, const std::string& stage) = 0;
  virtual void closeProgress() = 0;
  // Screen size in twips.
  virtual int screenWidthTwips() = 0;
  virtual int screenHeightTwips() = 0;
  // The main window's place in twips (for placing dialogs).
  virtual int mainLeftTwips() = 0;
  virtual int mainTopTwips() = 0;
  // Closes the main window (File > Exit).
  virtual void closeMainWindow() = 0;
  // Asks the user to pick one of items (a list, the item at current selected); the index of
  // the item picked, or nothing on Cancel.
  virtual std::optional<int> chooseItem(const std::string& title, const std::string& prompt,
                                        const std::vector<std::string>& items, int current) = 0;
};

struct Host {
  MessageBoxes& boxes;
  FileDialogs& dialogs;
  Printing& printing;
  Clipboard& clipboard;
  SettingsStore& settings;
  Processes& processes;
  Windows& windows;
};

}  // namespace tabrix
