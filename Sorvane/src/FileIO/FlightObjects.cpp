#include "Sorvane/src/FileIO/FlightObjects.h"

CTpObject::CTpObject(int index_, const std::string& name_, const std::string& code_, const std::string& comment_,
                     int elevation_, int int60_, float latitude_, float longitude_, int typeFlags_,
                     const std::string& text96_, const std::string& frequency_, int int128_, int runwayDirection_,
                     int runwaySurface_, int int156_, int role_)
    : index(index_), name(name_), code(code_), comment(comment_), elevation(elevation_), int60(int60_),
      latitude(latitude_), longitude(longitude_), typeFlags(typeFlags_), text96(text96_), frequency(frequency_),
      int128(int128_), runwayDirection(runwayDirection_), runwaySurface(runwaySurface_), int156(int156_), role(role_),
      flag196(1) {}

void CRteObject::Clear() {
  while (!points.empty()) {
    delete points.back();
    points.pop_back();
  }
  name.clear();
  index = 0;
}

void CRteObject::AddPoint(const std::string& pointName, float latitude, float longitude, int role) {
  auto* p = new CTpObject;
  p->name = pointName;
  p->latitude = latitude;
  p->longitude = longitude;
  p->role = role;
  points.push_back(p);
}

void CRteObject::InsertPoint(int tpIndex, int role, int position) {
  auto* p = new CTpObject;
  p->index = tpIndex;
  p->role = role;
  if (position < 0 || position >= static_cast<int>(points.size())) points.push_back(p);
  else points.insert(points.begin() + position, p);
}

void CTpRteSet::Clear() {
  while (!turnpoints.empty()) {
    delete turnpoints.back();
    turnpoints.pop_back();
  }
  while (!routes.empty()) {
    delete routes.back();
    routes.pop_back();
  }
}

CDeclObject::CDeclObject(int id_, const std::string& pilot_, const CDateObject& date1_, const std::string& text_,
                         const CDateObject& date2_, const std::string& gliderType_, const std::string& gliderId_,
                         const std::string& competitionId_, int setting_)
    : id(id_), pilot(pilot_), date1(date1_), text(text_), date2(date2_), gliderType(gliderType_),
      gliderId(gliderId_), competitionId(competitionId_), setting(setting_) {}

void CDeclObject::Reset() {
  id = 0;
  pilot.clear();
  date1 = CDateObject();
  text.clear();
  date2 = CDateObject();
  gliderType.clear();
  gliderId.clear();
  competitionId.clear();
  competitionClass.clear();
  route.Clear();
}
