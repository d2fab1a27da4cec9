// The four pages that move data files into the recorder: turnpoints and routes ("TP"),
// airports, airspace and firmware. Each shows its file in a read-only field, chooses another
// with "...", sends it with "Transfer" and shows a note when the recorder cannot take it; the
// turnpoint page also reads the recorder's turnpoints and routes ("Read").
#pragma once

#include <functional>

#include "PDA/qv_connect/src/app/fdr_list_ctrl.h"
#include "PDA/qv_connect/src/app/fdr_property_page.h"
#include "PDA/qv_connect/src/app/text_label.h"
#include "PDA/qv_connect/src/common/ser_error.h"

struct CAirspaceSet;
class CFDRInterface;
class IDriverProgress;

class CTransferSheet : public CFDRPropertyPage {
 public:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnCheckFDR(bool connected) override;
  void UpdateControls(bool connected);
  const CString& FileName() const { return m_fileName; }
  CTextLabel& Note() { return m_note; }

 protected:
  struct Bits {
    int transfer;  // enables "..." and "Transfer", hides the note
    int read;      // enables "Read" (0: no read)
  };
  CTransferSheet(UINT templateId, CFDRDocument* document, CMainPropertySheet* sheet, const CString& fileName, Bits bits);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  virtual void ChooseFile() = 0;
  virtual void Send() = 0;
  virtual void Read() {}
  // Log, lock, progress window with `textId` and the file name, then `operation`; a non-zero
  // answer is shown with its text.
  void RunOperation(const wchar_t* logText, UINT textId, const std::function<SerErrorCode(IDriverProgress*)>& operation);
  void ShowFileName();
  // Loads a turnpoint file chosen for the turnpoint and airport pages.
  void ChooseTurnpointFile();
  // The turnpoint and airport transfers replace the recorder's set whole: without turnpoints
  // in the database nothing is sent, and the pilot is told so. True when refused.
  bool RefuseEmptyTransfer();

  CString m_fileName;
  CTextLabel m_note;
  int m_filterIndex = 0;
  Bits m_bits;
};

class CTPSheet : public CTransferSheet {
 public:
  CTPSheet(CFDRDocument* document, CMainPropertySheet* sheet);

 protected:
  void ChooseFile() override { ChooseTurnpointFile(); }
  void Send() override;
  void Read() override;
};

class CAirportSheet : public CTransferSheet {
 public:
  CAirportSheet(CFDRDocument* document, CMainPropertySheet* sheet);
  BOOL OnInitDialog() override;

 protected:
  void ChooseFile() override { ChooseTurnpointFile(); }
  void Send() override;
};

class CAirspaceSheet : public CTransferSheet {
 public:
  CAirspaceSheet(CFDRDocument* document, CMainPropertySheet* sheet);

 protected:
  void ChooseFile() override;
  void Send() override;
};

class CFirmwareSheet : public CTransferSheet {
 public:
  CFirmwareSheet(CFDRDocument* document, CMainPropertySheet* sheet);
  BOOL OnInitDialog() override;

 protected:
  void ChooseFile() override;
  void Send() override;

 private:
  CDataComboBox m_language;
};
