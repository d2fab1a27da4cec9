/*
 * Implements a reference-counted text whose body holds an 8-bit form, a wide form or both, and
 * makes the missing form when it is first asked for. A tString is a body, an offset into it and
 * two cached pointers. Copies share the body; appending builds the joined text first and then, in
 * ReplaceText, rewrites a body nobody else uses or moves to a new one. Whatever changes the body
 * or offset must clear the cached pointers. Failures are thrown as const char* texts.
 */
#include "igc/XJQ/tstring.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "base/codepage.h"

namespace {

// length leaves out the terminator, which is added here, so text may be a piece of a longer
// string.
char* CopyChars(const char* text, size_t length) {
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) throw "String memory exception (char, 1)";
  std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

wchar_t* CopyWide(const wchar_t* text, size_t length) {
  wchar_t* copy = new (std::nothrow) wchar_t[length + 1];
  if (!copy) throw "String memory exception (wchar_t, 1)";
  std::wmemcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

// Takes over both texts, either of which may be null, and frees them if the body can't be
// allocated, so the caller must not free them after a throw.
tStringBody* NewBody(char* narrow, wchar_t* wide) {
  tStringBody* body = new (std::nothrow) tStringBody;
  if (!body) {
    delete[] narrow;
    delete[] wide;
    throw "String memory exception (tStringBody)";
  }
  body->narrow = narrow;
  body->wide = wide;
  return body;
}

// The missing form of a body, made under its lock and kept.
const char* NarrowOf(tStringBody* body) {
  tStringLock hold(body);
  if (!body->narrow) {
    std::string bytes = platform::WideToAnsi(body->wide);
    body->narrow = new (std::nothrow) char[bytes.size() + 1];
    if (!body->narrow) throw "String memory exception (char, 2)";
    // The + 1 copies the terminator of c_str along with the text.
    std::memcpy(body->narrow, bytes.c_str(), bytes.size() + 1);
  }
  return body->narrow;
}

const wchar_t* WideOf(tStringBody* body) {
  tStringLock hold(body);
  if (!body->wide) {
    std::wstring text = platform::AnsiToWide(body->narrow);
    body->wide = new (std::nothrow) wchar_t[text.size() + 1];
    if (!body->wide) throw "String memory exception: (wchar_t, 2)";
    std::wmemcpy(body->wide, text.c_str(), text.size() + 1);
  }
  return body->wide;
}

// Both bodies hold 8-bit texts and at most one of them also a wide text: work on the 8-bit
// forms; otherwise on the wide forms.
bool UseNarrow(tStringBody* a, tStringBody* b) {
  tStringLock holdA(a);
  tStringLock holdB(b);
  return a->narrow && b->narrow && !(a->wide && b->wide);
}

}  // namespace

tStringBody::~tStringBody() {
  // A body may be deleted only once its count is 0. Otherwise this logs and, in builds with
  // asserts, aborts; with NDEBUG it goes on and frees the texts.
  if (count != 0) {
    std::fprintf(stderr, "~tStringBody: non-zero (count %d)\n", count);
    assert(!"~tStringBody: non-zero");
  }
  delete[] narrow;
  delete[] wide;
}

tString::tString() : tString(static_cast<const char*>(nullptr)) {}

tString::tString(const char* text) {
  if (!text) text = "";
  body_ = NewBody(CopyChars(text, std::strlen(text)), nullptr);
}

tString::tString(const char* text, int maxLength) {
  if (!text) text = "";
  // A limit of zero or less gives an empty text. strnlen stops at the limit, so text need not be
  // terminated within it.
  size_t length = maxLength > 0 ? strnlen(text, size_t(maxLength)) : 0;
  body_ = NewBody(CopyChars(text, length), nullptr);
}

tString::tString(const wchar_t* text) {
  if (!text) text = L"";
  body_ = NewBody(nullptr, CopyWide(text, std::wcslen(text)));
}

tString::tString(const tString& other) { Adopt(other.body_), offset_ = other.offset_; }

tString& tString::operator=(const tString& other) {
  // With a shared body just the offset can differ, so the count is left alone; this also covers
  // assignment to itself.
  if (other.body_ != body_) {
    tStringBody* old = body_;
    // The new reference is taken before the old one is dropped. Release works on body_, so the old
    // body is put back for that call and the new one restored afterwards.
    Adopt(other.body_);
    tStringBody* mine = body_;
    body_ = old;
    Release();
    body_ = mine;
  }
  offset_ = other.offset_;
  narrowCache_ = nullptr;
  wideCache_ = nullptr;
  return *this;
}

tString& tString::operator=(const char* text) { return *this = tString(text); }
tString& tString::operator=(const wchar_t* text) { return *this = tString(text); }

tString::~tString() {
  // An exception leaving a destructor would end the program, so the underflow text from Release is
  // logged here instead.
  try {
    Release();
  } catch (const char* text) {
    std::fprintf(stderr, "%s\n", text);
    assert(!"tString released twice");
  }
}

// Does not release the body held before; a caller that has one must deal with it, as operator=
// does.
void tString::Adopt(tStringBody* body) {
  {
    tStringLock hold(body);
    ++body->count;
  }
  body_ = body;
  narrowCache_ = nullptr;
  wideCache_ = nullptr;
}

void tString::Release() {
  if (!body_) return;
  bool last = false;
  {
    tStringLock hold(body_);
    if (body_->count <= 0) throw "tString::Release: underflow";
    // The decision is made under the lock, but the delete waits until the block has ended and hold
    // no longer uses the body.
    last = --body_->count == 0;
  }
  if (last) delete body_;
  // The null makes a second Release return at once instead of lowering the count again.
  body_ = nullptr;
  narrowCache_ = nullptr;
  wideCache_ = nullptr;
}

int tString::ReferenceCount() const {
  tStringLock hold(body_);
  return body_->count;
}

// Takes over one new text, the other form being null, and makes it the whole value. Sole owners
// get it in their present body, with the old forms freed; when the body is shared, the other
// strings keep the old text. Pointers obtained earlier from Chars or WideChars must not be used
// afterwards.
void tString::ReplaceText(char* narrow, wchar_t* wide) {
  bool alone;
  {
    tStringLock hold(body_);
    alone = body_->count == 1;
    if (alone) {
      delete[] body_->narrow;
      delete[] body_->wide;
      body_->narrow = narrow;
      body_->wide = wide;
    }
  }
  if (!alone) {
    tStringBody* fresh = nullptr;
    try {
      fresh = NewBody(narrow, wide);
    } catch (const char*) {
      throw narrow ? "String memory exception, concaternation char (tStringBody)"
                   : "String memory exception, concaternation wchar_t (tStringBody)";
    }
    // Comes after NewBody, so running out of memory there leaves this string with its old text.
    Release();
    body_ = fresh;
  }
  // The joined text was copied from the offset onwards, so the new one starts at 0.
  offset_ = 0;
  narrowCache_ = nullptr;
  wideCache_ = nullptr;
}

void tString::AppendChars(const char* text) {
  if (!text || !*text) return;
  const char* mine = Chars();
  size_t a = std::strlen(mine), b = std::strlen(text);
  char* joined = new (std::nothrow) char[a + b + 1];
  if (!joined) throw "String memory exception, concaternation char (char)";
  std::memcpy(joined, mine, a);
  std::memcpy(joined + a, text, b + 1);
  // Both parts are already copied into joined, so freeing the old text here does no harm even if
  // text pointed into it.
  ReplaceText(joined, nullptr);
}

void tString::AppendWide(const wchar_t* text) {
  if (!text || !*text) return;
  const wchar_t* mine = WideChars();
  size_t a = std::wcslen(mine), b = std::wcslen(text);
  wchar_t* joined = new (std::nothrow) wchar_t[a + b + 1];
  if (!joined) throw "String memory exception, concaternation wchar_t (wchar_t)";
  std::wmemcpy(joined, mine, a);
  std::wmemcpy(joined + a, text, b + 1);
  ReplaceText(nullptr, joined);
}

// keep adds a reference, so when a string is appended to itself the count is at least 2 and
// ReplaceText moves to a new body instead of freeing the text being read.
void tString::Append(const tString& other) {
  tString keep(other);  // the other may be this very value
  if (UseNarrow(body_, keep.body_))
    AppendChars(keep.Chars());
  else
    AppendWide(keep.WideChars());
}

void tString::AppendInt(long value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%ld", value);
  AppendChars(digits);
}

const char* tString::Chars() const {
  // The cached pointer already includes the offset and holds until the next change of this string.
  if (!narrowCache_) narrowCache_ = NarrowOf(body_) + offset_;
  return narrowCache_;
}

const wchar_t* tString::WideChars() const {
  if (!wideCache_) wideCache_ = WideOf(body_) + offset_;
  return wideCache_;
}

bool tString::IsEmpty() const {
  tStringLock hold(body_);
  // Looks at whichever form exists, so no conversion is made just for this test.
  return body_->narrow ? body_->narrow[offset_] == 0 : body_->wide[offset_] == 0;
}

bool tString::Equals(const tString& other) const {
  // Different offsets into one terminated text leave remainders of different length, so they can't
  // be equal.
  if (body_ == other.body_) return offset_ == other.offset_;
  if (UseNarrow(body_, other.body_)) return std::strcmp(Chars(), other.Chars()) == 0;
  return std::wcscmp(WideChars(), other.WideChars()) == 0;
}

tString tString::Trim() const {
  const char* text = Chars();
  size_t begin = 0, end = std::strlen(text);
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  // A text of blanks alone ends with begin equal to end, and the length of 0 gives an empty
  // string.
  return tString(text + begin, int(end - begin));
}

tString operator+(const tString& a, const tString& b) {
  // joined first shares a's body; appending then moves it to its own, so a keeps its text.
  tString joined(a);
  joined.Append(b);
  return joined;
}

tString operator+(const tString& a, const char* b) {
  tString joined(a);
  joined.AppendChars(b);
  return joined;
}

tString operator+(const tString& a, long number) {
  tString joined(a);
  joined.AppendInt(number);
  return joined;
}

tVector<tString> breakLines(const tString& text) {
  tVector<tString> lines;
  const char* p = text.Chars();
  const char* start = p;
  for (;;) {
    if (*p == 0 || *p == '\r' || *p == '\n') {
      // At a break the line is added even when empty, but at the terminator only when text
      // remains. So "\n" gives one empty line, "" gives none, and "a\r\n\nb\n" gives a, an empty
      // line and b.
      if (*p != 0 || p != start) lines.Add(tString(start, int(p - start)));
      if (*p == 0) break;
      // Steps onto the LF of a CR LF pair, so the pair counts as one break.
      if (*p == '\r' && p[1] == '\n') ++p;
      start = ++p;
      continue;
    }
    ++p;
  }
  return lines;
}
