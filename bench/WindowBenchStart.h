// The start that the main window's benchmarks share: a configuration and a
// program folder of the run's own, so that nothing of the user's settings is
// read or written, and the toolkit started on them.
#pragma once

#include <stdlib.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <string>

#include "ProgramDirectory.h"

/// Makes a fresh folder "/tmp/ostrel-`name`-XXXXXX" for the run's home,
/// configuration and program folder (no default_streams.xml there: the
/// factory rows), starts the toolkit and the application, and sets the
/// temporary-files folder to `tempDir` (the home when empty). Returns the
/// home, or "" when it cannot be made or the toolkit cannot start (said on
/// the error output as `name`'s).
inline std::string StartWindowBench(const char* name, char** argv, const std::string& tempDir) {
  std::string pattern = std::string("/tmp/ostrel-") + name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return std::string();
  const std::string home = pattern;
  setenv("HOME", home.c_str(), 1);
  setenv("GST_AUDIOSINK", "fakesink", 0);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "%s: the toolkit could not start (no display?)\n", name);
    return std::string();
  }
  wxTheApp->SetVendorName("Harwelco");
  wxTheApp->SetAppName("Ostrel 3");
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxConfigBase::Set(
      new wxFileConfig("Ostrel 3", "Harwelco", home + "/ostrel.ini", wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
  wxConfigBase::Get()->Write("/General/tmpDir", wxString::FromUTF8(tempDir.empty() ? home : tempDir));
  OverrideProgramDirectory(wxString::FromUTF8(home));
  return home;
}
