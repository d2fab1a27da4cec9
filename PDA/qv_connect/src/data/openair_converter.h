// COpenAirspaceConverter: reads OpenAir airspace files ("Open Airspace", .txt) into
// airspace records.
//
// One record per line, a keyword first:
// | keyword      | record                                                      |
// |--------------|-------------------------------------------------------------|
// | AC class     | starts an airspace of that class (A B C D E/CTA F G CTR/TCA/MTCA/CTLZ R/TRA P Q TMZ GP W) |
// | AN name      | its name                                                    |
// | AL, AH       | floor and ceiling (see ParseOpenAirAltitude)                |
// | DP coord     | a point of the outline                                      |
// | V X=coord    | the centre for DA, DB and DC (kept for later airspaces)     |
// | V D=+ / D=-  | the direction of the following arcs                         |
// | V W=width    | airway width                                                |
// | DA r,a1,a2   | arc of radius r (NM) from angle a1 to a2 (degrees)          |
// | DB c1,c2     | arc from coordinate c1 to c2                                |
// | DC r         | circle of radius r (NM)                                     |
// | DY coord     | airway point (airways are not turned into outlines)         |
// | TC, TO       | end the airspace, which is kept                             |
// | AT, TX, SP, SB | labels and styles: skipped                                |
// | * ...        | comment                                                     |
// Any other record inside an airspace (those of newer files, such as radio frequencies) is
// logged and skipped; the airspace is kept.
// An airspace is kept when it has a name and at least one element; an outline that ends
// away from its first point is closed by repeating it.
#pragma once

#include <map>
#include <vector>

#include "airspace_manager.h"

class COpenAirspaceConverter : public CAirspaceFilter {
 public:
  enum ERecord {
    REC_AC = 0, REC_AN, REC_AL, REC_AH, REC_DP, REC_V, REC_DA, REC_DB, REC_DY, REC_DC,
    REC_AT, REC_TERMINATE, REC_ILLEGAL, REC_INVALID, REC_COMMENT,
  };

  COpenAirspaceConverter();

  CString GetName() const override { return L"Open Airspace"; }
  CString GetExtension() const override { return L"txt"; }
  bool Import(CFileTokenizer& reader, CAirspaceSet& airspaces) override;

  // The next record: false at the end of the file.
  bool ReadRecord(CFileTokenizer& reader, CString& line, int& id, CString& rest);
  // Reads one airspace of the class; gives the id of the record that ended it (REC_AC with
  // the next class in `rest`, REC_TERMINATE, or REC_INVALID at the end of the file).
  int ReadAirspace(CFileTokenizer& reader, int classId, CAirspaceSet& airspaces, CString& rest);

 private:
  struct Centre {
    double lat = 0, lon = 0;
    bool IsSet() const { return lat != 0 || lon != 0; }
  };
  void HandleV(const CString& rest, int line);
  void AddArcByAngles(AirspaceRecord& airspace, const CString& rest, int line);
  void AddArcByCoordinates(AirspaceRecord& airspace, const CString& rest, int line);
  void AddCircle(AirspaceRecord& airspace, const CString& rest, int line);
  void Finish(AirspaceRecord& airspace, CAirspaceSet& airspaces);

  std::map<std::wstring, int> m_keywords;
  std::map<std::wstring, int> m_classes;
  Centre m_centre;  // file-wide, set by "V X="
  int m_direction = 1;
  double m_airwayWidth = 0;
  std::vector<AirspaceElement> m_airwayPoints;
};
