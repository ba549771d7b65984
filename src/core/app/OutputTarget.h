// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What Tabrix may write over: the one rule for the files of a run and for the files the user
// names for a run's report elsewhere (tabrix-batch --html, the report window's Export Report
// and Export Chart).
#include <string>
#include <vector>

namespace tabrix {

// One of the files an analysis reads or writes, and the sentence that refuses writing over it
// ("%1 is the report of the analysis; ...", in English, marked for translation).
struct AnalysisFile {
  std::string path;
  const char* refusal;
};

// The files of the analysis whose report is reportPath (the report, its results file, the
// saved output, the control file, the engine data file and the parameter file beside it)
// and, when known, the data file they came from.
std::vector<AnalysisFile> analysisFilesOf(const std::string& reportPath,
                                          const std::string& dataPath = {});

// True when path names a regular file that may not be written (no write permission for
// anyone, or refused to this user).
bool isReadOnly(const std::string& path);

// What stops a file from being written at path, as a sentence naming it, or nothing: a name
// that holds something other than a regular file (a folder, a FIFO, a device), a link to
// nothing, or a read-only file. A link to a regular file is written through: path becomes
// the file it reaches, so the link stays.
std::string targetFault(std::string& path);

// targetFault, and a name that reaches one of the analysis' own files: compared by the file
// reached (device and inode, so links count) and, for a file not there yet, by its name.
std::string outputNameFault(std::string& path, const std::vector<AnalysisFile>& analysisFiles);

}  // namespace tabrix
