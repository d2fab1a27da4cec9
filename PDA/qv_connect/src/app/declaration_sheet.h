// CDeclarationSheet: the "Declaratiion" page. The pilot types the declaration's texts, picks
// or builds the declared route (route dialogs), sends the declaration to the recorder or
// reads the recorder's into the program. "Transfer" and "Read" follow the connection through
// a half-second timer while the page is in front.
#pragma once

#include "PDA/qv_connect/src/app/fdr_property_page.h"
#include "PDA/qv_connect/src/app/text_label.h"

enum : UINT {
  IDC_DECL_READ = 1007,
  IDC_DECL_CHOOSE = 1002,
  IDC_DECL_EDIT = 1003,
  IDC_DECL_PILOT = 1011,
  IDC_DECL_GLIDER_ID = 1012,
  IDC_DECL_GLIDER_TYPE = 1013,
  IDC_DECL_CLASS = 1014,
  IDC_DECL_CID = 1015,
  IDC_DECL_ROUTE = 1022,
  IDC_DECL_LENGTH = 1023,
  IDC_DECL_SEND = 1024,
  IDC_DECL_NEW = 1033,
  IDS_DECL_TO_PDA = 32815,
  IDS_DECL_TO_LOGGER = 32816,
  IDS_DECL_READING = 32817,
  IDS_DECL_WRITING = 32818,
  IDS_DECL_POINTS = 65075,  // a declared route the recorder cannot hold whole
};

class CFDRInterface;

class CDeclarationSheet : public CFDRPropertyPage {
 public:
  CDeclarationSheet(CFDRDocument* document, CMainPropertySheet* sheet);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  void OnCheckFDR(bool connected) override;

  void FillFields();
  void StoreFields();
  void UpdateRouteDisplay();
  void Send();
  void Read();
  void ChooseRoute();
  void EditRoute();
  void NewRoute();
  CTextLabel& RouteLabel() { return m_routeLabel; }
  CTextLabel& LengthLabel() { return m_lengthLabel; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RunRecorder(UINT textId, bool reading);
  // Tells the pilot when the recorder cannot hold the declared route whole; true then.
  bool RefuseRoute(CFDRInterface& fdr);

  CTextLabel m_routeLabel;
  CTextLabel m_lengthLabel;
  CString m_shownRoute;  // what the labels show, logged when it changes
  int m_recorderButtons = -1;  // whether Transfer and Read are enabled, logged when it changes
};

void RegisterDeclarationResources();
