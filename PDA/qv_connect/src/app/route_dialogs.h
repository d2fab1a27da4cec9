// The three modal dialogs of the declared route. They work on the document's database
// directly: every change is made at once and marks the database modified; Cancel undoes
// nothing already done.
//   CSelectRouteDlg      choose (or delete) a route; routeId in and out, -1 for none
//   CEditRouteDlg        insert, change and delete the points of one route
//   CSelectTurnpointDlg  pick a turnpoint by name, with a filter
#pragma once

#include "PDA/qv_connect/src/app/route_lists.h"
#include "mfc/framework.h"

class CFDRDocument;

enum : UINT {
  IDD_SELECT_ROUTE = 140,
  IDD_EDIT_ROUTE = 145,
  IDD_SELECT_TURNPOINT = 146,
  IDC_ROUTE_LIST = 1026,
  IDC_ROUTE_DELETE = 1007,
  IDC_POINT_LIST = 1030,
  IDC_POINT_CHANGE = 1031,
  IDC_POINT_DELETE = 1032,
  IDC_POINT_INSERT = 1033,
  IDC_TP_FILTER = 1011,
  IDC_TP_LIST = 1030,
  IDS_DELETE_TURNPOINT = 65018,
  IDS_DELETE_ROUTE = 65058,
};

class CSelectTurnpointDlg : public CDialog {
 public:
  CSelectTurnpointDlg(CFDRDocument* document, int turnpointId, CWnd* parent);
  BOOL OnInitDialog() override;
  int turnpointId;
  CTurnpointListCtrl& List() { return m_list; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CFDRDocument* m_document;
  CTurnpointListCtrl m_list;
};

class CSelectRouteDlg : public CDialog {
 public:
  CSelectRouteDlg(CFDRDocument* document, int routeId, CWnd* parent);
  BOOL OnInitDialog() override;
  int routeId;
  CRouteListCtrl& List() { return m_list; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void UpdateButtons();
  void DeleteRoute();

  CFDRDocument* m_document;
  CRouteListCtrl m_list;
};

class CEditRouteDlg : public CDialog {
 public:
  // Runs the turnpoint picker; tests put a scripted one here.
  using TurnpointPicker = std::function<bool(CFDRDocument*, int& turnpointId, CWnd* parent)>;
  static TurnpointPicker sPickTurnpoint;

  CEditRouteDlg(CFDRDocument* document, int routeId, CWnd* parent);
  BOOL OnInitDialog() override;
  int routeId;
  CRoutePointListCtrl& List() { return m_list; }
  void Insert();
  void Change();
  void Delete();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void Refill();
  void UpdateButtons();
  bool PickTurnpoint(int& turnpointId);

  CFDRDocument* m_document;
  CRoutePointListCtrl m_list;
};

void RegisterRouteDialogResources();
