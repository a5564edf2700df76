// Before a run: choosing the source and the output file, probing the source
// for its facts (on a thread of its own when the file has to be read
// through), and the preview of its first picture.
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/mediactrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <optional>
#include <utility>

#include "PreviewControls.h"
#include "ProductVersion.h"
#include "SourceProbe.h"
#include "SourceRead.h"
#include "abstractMainFrame.h"
#include "platform/kePath.h"
#include "appUtils.h"

namespace {

// The folder a dialog opens in: the field's folder, or home for an empty field.
wxString StartDirectory(const wxTextCtrl* field) {
  const wxString text = field->GetValue();
  return text.empty() ? wxGetHomeDir() : text.BeforeLast(kePlatform::kPathSeparator);
}

// The fact displays are disabled text fields in the main window; labels
// serve as well. ChangeValue: nothing listens to these fields.
void ShowFact(wxWindow* display, const wxString& text) {
  if (!display) return;
  if (auto* field = wxDynamicCast(display, wxTextCtrl)) {
    field->ChangeValue(text);
  } else {
    display->SetLabel(text);
  }
}

// While a source is read through: what is going on in the status bar and a
// busy pointer over the facts it will fill; both go (an empty `status`) when
// its result lands or it is abandoned. The status bar's second field (the
// first holds the product's name), or its only one.
void ShowReading(const SourceDisplays& displays, const wxString& status) {
  const wxCursor busy(wxCURSOR_ARROWWAIT);
  for (wxWindow* fact : displays.facts) {
    if (fact) fact->SetCursor(status.empty() ? wxNullCursor : busy);
  }
  wxStatusBar* bar = displays.frame ? displays.frame->GetStatusBar() : nullptr;
  if (bar) bar->SetStatusText(status, bar->GetFieldsCount() > 1 ? 1 : 0);
}

wxString ReadingStatus(const std::string& path) {
  return wxString::Format(_("Reading %s..."), wxString::FromUTF8(path).AfterLast(kePlatform::kPathSeparator));
}

// The chosen path. The GTK dialog reads it back from its widget, which holds
// nothing when the path was given by code (the testing hooks) rather than
// picked; the folder and the name are kept either way.
wxString ChosenPath(const wxFileDialog& dialog) {
  const wxString path = dialog.GetPath();
  if (!path.empty() || dialog.GetFilename().empty()) return path;
  return dialog.GetDirectory() + "/" + dialog.GetFilename();
}

}  // namespace

bool abstractMainFrame::ChooseSourceFile(wxTextCtrl* input, wxTextCtrl* output, wxWindow* parent) {
  wxFileDialog dialog(parent, _("Choose your source file name "), StartDirectory(input), wxEmptyString,
                      _("Files (avi,mpg,mpeg,mov,mp4,3gp,mp3,wav,flv)|*.avi;*.mpg;*.mpeg;*.mov;*.mp4;*.3gp;"
                        "*.mp3;*.wav;*.flv|All files (*.*)|*.*"),
                      wxFD_OPEN);
  dialog.Centre(wxBOTH);
  if (dialog.ShowModal() != wxID_OK) return false;

  const wxString path = ChosenPath(dialog);
  const wxString dir = path.BeforeLast(kePlatform::kPathSeparator);
  const wxString base = path.AfterLast(kePlatform::kPathSeparator).BeforeLast('.');
  input->SetValue(path);  // the main window probes it on the change

  const wxString outputDir =
      output->GetValue().empty() ? dir : output->GetValue().BeforeLast(kePlatform::kPathSeparator);
  output->SetValue(outputDir + "/" + base + "." + outputExtension);
  return true;
}

void abstractMainFrame::ChooseOutputFile(wxTextCtrl* output, wxWindow* parent) {
  const wxString& ext = outputExtension;
  wxFileDialog dialog(parent, _("Set your output file name"), StartDirectory(output), wxEmptyString,
                      wxGetTranslation(ext + " files (." + ext + ")|*." + ext), wxFD_SAVE);
  dialog.Centre(wxBOTH);
  // Save-style, so that a new name can be typed. No overwrite question of
  // its own: the checks before a run ask it. Nor is the extension corrected
  // here: those checks refuse a wrong one.
  if (dialog.ShowModal() == wxID_OK) output->SetValue(ChosenPath(dialog));
}

void abstractMainFrame::ProbeSource(wxWindow* width, wxWindow* height, wxWindow* duration, wxWindow* frameRate,
                                    wxWindow* channels, wxWindow* sampleRate, wxTextCtrl* input, wxButton* encodeButton,
                                    wxMediaCtrl* media, wxFrame* target) {
  const wxString path = input->GetValue();
  // Typing a path probes at every key: a partial one changes nothing.
  if (path.empty() || !wxFileExists(path)) return;

  // A new source: the earlier one's result, and an Encode that waited for
  // it, are of no use any more.
  AbandonSourceRead();
  encodeAfterRead.reset();
  const SourceDisplays displays{
      {width, height, duration, frameRate, channels, sampleRate}, input, encodeButton, media, target};
  sourceWidth = 0;
  sourceHeight = 0;
  ShowFact(width, "0");
  ShowFact(height, "0");
  ShowFact(duration, "0:0");
  if (target) target->Refresh();

  const uint64_t id = ++lastSourceReadId;
  auto read = std::make_unique<SourceRead>(path.utf8_string(),
                                           [this, id] { readEvents.CallAfter([this, id] { OnSourceReadEnded(id); }); });
  // Most files are probed in a moment, and shown as soon.
  if (read->WaitForQuickResult()) {
    ShowProbe(displays, path, read->Result());
    return;
  }
  sourceRead = std::move(read);
  sourceReadId = id;
  readDisplays = displays;
  ShowReading(displays, ReadingStatus(sourceRead->Path()));
}

void abstractMainFrame::ShowProbe(const SourceDisplays& displays, const wxString& path, const SourceProbe& probe) {
  sourceWidth = probe.width;
  sourceHeight = probe.height;
  ShowFact(displays.facts[0], wxString::Format("%d", sourceWidth));
  ShowFact(displays.facts[1], wxString::Format("%d", sourceHeight));
  // The probe gives -1 for a length it cannot read: shown as no length.
  ShowFact(displays.facts[2], AppUtils().FormatHMS(probe.duration > 0.0 ? static_cast<int>(probe.duration) : 0));
  ShowFact(displays.facts[3], wxString::Format("%2.2f", probe.frameRate));
  ShowFact(displays.facts[4], probe.channels == 1 ? "Mono" : "Stereo");
  ShowFact(displays.facts[5], wxString::Format("%d", probe.sampleRate));

  const bool encodable = probe.Encodable();
  if (!encodable) {
    wxMessageBox(wxString(_("Unable to find any audio/video codec.\n\n")) +
                     _("Perhaps an appropriate audio/video codec is not present in the system.\n\n") +
                     _("Try to download it by visiting the appropriate website.\n"),
                 kEditionTitle, wxOK | wxICON_INFORMATION, displays.frame);
  }
  // While a run lasts its Encode button is the only way left to cancel it
  // (the menu item and the tool are off): the verdict on a source typed
  // meanwhile waits for the window's return to idle.
  if (session) {
    encodeVerdictAfterRun = encodable;
  } else if (displays.encodeButton) {
    displays.encodeButton->Enable(encodable);
  }

  // The preview shows the start of the file: OnMediaLoaded holds it there.
  PreviewControls::LoadSource(displays.media, path);
}

void abstractMainFrame::OnSourceReadEnded(uint64_t id) {
  if (!sourceRead || id != sourceReadId) {
    // An abandoned read: its thread is at its end, joined at once.
    for (auto it = abandonedReads.begin(); it != abandonedReads.end(); ++it) {
      if (it->first != id) continue;
      abandonedReads.erase(it);
      break;
    }
    return;
  }
  std::unique_ptr<SourceRead> read = std::move(sourceRead);
  const SourceProbe probe = read->Result();
  const wxString path = wxString::FromUTF8(read->Path());
  read.reset();
  const SourceDisplays displays = readDisplays;
  ShowReading(displays, wxString());
  std::optional<EncodeWindow> encode = std::exchange(encodeAfterRead, std::nullopt);
  ShowProbe(displays, path, probe);
  // The Encode command given during the read goes on with this source, unless
  // another was chosen while its message was open.
  if (encode && probe.Encodable() && !sourceRead && !session) OnEncode(*encode);
}

void abstractMainFrame::AbandonSourceRead() {
  if (!sourceRead) return;
  sourceRead->Abandon();
  abandonedReads.emplace_back(sourceReadId, std::move(sourceRead));
  ShowReading(readDisplays, wxString());
}

bool abstractMainFrame::WaitForSourceRead(const EncodeWindow& given) {
  if (!sourceRead) return false;
  encodeAfterRead = given;
  ShowReading(readDisplays, ReadingStatus(sourceRead->Path()) + " " + _("Encoding starts once it is read."));
  return true;
}

void abstractMainFrame::EndSourceReads() {
  encodeAfterRead.reset();
  if (sourceRead) abandonedReads.emplace_back(sourceReadId, std::move(sourceRead));
  for (auto& entry : abandonedReads) entry.second->Abandon();
  // Each destructor joins its thread, which the abandon has ended (or soon
  // ends: a reading stops at its next packet).
  abandonedReads.clear();
}

// Held paused, not stopped: the toolkit's GStreamer backend blanks the
// picture on a stop, and the preview is there to show the first one.
void abstractMainFrame::OnMediaLoaded(wxMediaCtrl* media) {
  if (media) media->Pause();
}
