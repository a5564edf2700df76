/*
 * Builds the main window for end-to-end tests over a fresh configuration and the fixture's own
 * temporary and program folders, then drives it as a user would. SetUp must run before the
 * helpers, which all act on `frame`; TearDown closes the window only while `frame` is non-null.
 */
#include "MainWindowEncode.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "EncodeTestFrame.h"
#include "GuiTestSupport.h"
#include "ModalExpectations.h"
#include "ProgramDirectory.h"
#include "mainFrameIds.h"

void MainWindowEncode::SetUp() {
  ResetTestConfig();
  wxConfigBase::Get()->Write("/General/tmpDir", wxString::FromUTF8(temp.Path()));
  OverrideProgramDirectory(wxString::FromUTF8(programDir.Path()));
  // The corrupted-streams message is accepted if it appears but not required.
  wxTEST_DIALOG(frame = new mainFrame(nullptr, ID_MAIN_FRAME, "Ostrel", wxDefaultPosition, wxSize(900, 700),
                                      mainFrame::DefaultStyle()),
                ExpectMessage("<default_streams.xml> corrupted:\n", wxID_OK).Caption("Error").Optional());
  frame->Show();
  // The page writer has tests of its own; a test that wants the page ticks it.
  frame->htmlPageCheck->SetValue(false);
}

void MainWindowEncode::TearDown() {
  if (frame) CloseFrame(frame);
  OverrideProgramDirectory(wxString());
}

void MainWindowEncode::SelectRows(const std::vector<int>& rows) {
  // Every row's first column is cleared first, so only the listed rows end as "1".
  for (int row = 0; row < frame->streamsGrid->GetNumberRows(); ++row) frame->streamsGrid->SetCellValue(row, 0, "");
  for (int row : rows) frame->streamsGrid->SetCellValue(row, 0, "1");
}

void MainWindowEncode::TypeInput(const std::string& path) {
  frame->inputPathText->ChangeValue("");
  // AppendText raises a text event per character, unlike ChangeValue, so the window reacts as it
  // would to typing.
  for (wxUniChar c : wxString::FromUTF8(path)) frame->inputPathText->AppendText(wxString(c));
}

void MainWindowEncode::ClickEncode() {
  wxCommandEvent click(wxEVT_BUTTON, ID_ENCODE_BUTTON);
  click.SetEventObject(frame->encodeButton);
  // ProcessEvent runs the button's handlers before returning, so any dialogs appear within this
  // call.
  frame->encodeButton->GetEventHandler()->ProcessEvent(click);
}
