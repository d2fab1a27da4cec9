// An angle in degrees, reduced modulo 360 after every change; the sign is kept, so stored
// angles lie strictly between -360 and 360 (370 becomes 10, -370 becomes -10).
#pragma once

class CAngle {
 public:
  CAngle() = default;
  CAngle(const CAngle&) = default;
  CAngle(double degrees) : value_(Normalize(degrees)) {}  // NOLINT: angles mix with doubles
  virtual ~CAngle() = default;
  CAngle& operator=(const CAngle&) = default;
  CAngle& operator=(double degrees) { value_ = Normalize(degrees); return *this; }

  static double Normalize(double degrees);
  double Value() const { return value_; }

  CAngle& operator+=(const CAngle& o) { value_ = Normalize(value_ + o.value_); return *this; }
  CAngle& operator-=(const CAngle& o) { value_ = Normalize(value_ - o.value_); return *this; }
  CAngle& operator*=(const CAngle& o) { value_ = Normalize(value_ * o.value_); return *this; }
  CAngle& operator/=(const CAngle& o) { value_ = Normalize(value_ / o.value_); return *this; }
  CAngle operator-() const { CAngle r(*this); r *= CAngle(-1.0); return r; }

  friend CAngle operator+(CAngle a, const CAngle& b) { return a += b; }
  friend CAngle operator-(CAngle a, const CAngle& b) { return a -= b; }
  friend CAngle operator*(CAngle a, const CAngle& b) { return a *= b; }
  friend CAngle operator/(CAngle a, const CAngle& b) { return a /= b; }
  friend bool operator==(const CAngle& a, const CAngle& b) { return a.value_ == b.value_; }
  friend bool operator!=(const CAngle& a, const CAngle& b) { return !(a == b); }
  friend bool operator<(const CAngle& a, const CAngle& b) { return !(a.value_ >= b.value_); }
  friend bool operator>(const CAngle& a, const CAngle& b) { return a.value_ > b.value_; }

 private:
  double value_ = 0;
};

// Free functions on directions in degrees (inputs not normalised).
double SignedAngleDifference(double a, double b);  // a - b folded into -180..180
double ClockwiseAngle(double a, double b);         // turn from a to b clockwise, 0..360
double MeanDirection(double a, double b);          // bisector of the smaller angle
