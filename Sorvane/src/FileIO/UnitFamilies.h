// The six unit families (distance, length, altitude, climb, speed, direction): numbered
// units with single-precision factors to and from the base unit (metre, metre per second,
// degree), a process-wide default unit each, and names. Id 0 means the family's default;
// an id outside the family converts nothing and is named "item not found".
#pragma once

#include <string>

void SetDefaultDistanceUnit(int id);
void SetDefaultLengthUnit(int id);
int GetDefaultLengthUnit();
void SetDefaultAltitudeUnit(int id);
int GetDefaultAltitudeUnit();
void SetDefaultClimbUnit(int id);
int GetDefaultClimbUnit();
void SetDefaultSpeedUnit(int id);
int GetDefaultSpeedUnit();
void SetDefaultDirectionUnit(int id);

float DistanceToMetres(const float& value, int id);
float MetresToDistance(const float& value, int id);
float LengthToMetres(const float& value, int id);
float MetresToLength(const float& value, int id);
float AltitudeToMetres(const float& value, int id);
float MetresToAltitude(const float& value, int id);
float ClimbToMps(const float& value, int id);
float MpsToClimb(const float& value, int id);
float SpeedToMps(const float& value, int id);
float MpsToSpeed(const float& value, int id);
float DirectionToDegrees(const float& value, int id);

std::string FormatDistance(float baseValue, bool withUnitName, int id, const std::string& format);
std::string FormatLength(float baseValue, bool withUnitName, int id, const std::string& format);
std::string FormatAltitude(float baseValue, bool withUnitName, int id, const std::string& format);
std::string FormatClimb(float baseValue, bool withUnitName, int id, const std::string& format);
std::string FormatSpeed(float baseValue, bool withUnitName, int id, const std::string& format);
std::string FormatDirection(float baseValue, bool withUnitName, int id, const std::string& format);

std::string GetDistanceUnitName(int id);
std::string GetLengthUnitName(int id);
std::string GetAltitudeUnitName(int id);
std::string GetClimbUnitName(int id);
std::string GetSpeedUnitName(int id);
std::string GetDirectionUnitName(int id);
