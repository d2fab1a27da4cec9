#include "Tessaro/src/XmlDocument.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/codepage.h"
#include "kernel/atomic_file.h"
#include "kernel/path_namespace.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDelimiter(char c) { return std::strchr("<>=\\/?!", c) != nullptr && c != '\0'; }

std::string ElementText(const std::string& name, const std::string& data) {
  if (data.empty()) return "<" + name + "/>\r\n";
  return "<" + name + ">" + XmlDocument::Escape(data, false) + "</" + name + ">\r\n";
}

}  // namespace

// ---------------------------------------------------------------- text helpers

std::string XmlDocument::Escape(const std::string& text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += attribute ? "&apos;" : "'"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
  return out;
}

std::string XmlDocument::Unescape(const std::string& text) {
  static const struct {
    const char* name;
    char c;
  } kEntities[] = {{"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'}};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      bool replaced = false;
      for (const auto& e : kEntities) {
        size_t n = std::strlen(e.name);
        if (text.compare(i + 1, n, e.name) == 0) {
          out += e.c;
          i += n;
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out += text[i];
  }
  return out;
}

bool XmlDocument::NextToken(int& pos, Token& tok) const {
  const int n = static_cast<int>(text_.size());
  while (pos < n && IsBlank(text_[pos])) ++pos;
  if (pos >= n) return false;
  if (text_[pos] == '"') {
    int close = static_cast<int>(text_.find('"', pos + 1));
    if (close < 0) close = n;
    tok = {pos + 1, close, true};
    pos = close < n ? close + 1 : n;
    return true;
  }
  if (IsDelimiter(text_[pos])) {
    tok = {pos, pos + 1, false};
    ++pos;
    return true;
  }
  int start = pos;
  while (pos < n && !IsBlank(text_[pos]) && !IsDelimiter(text_[pos]) && text_[pos] != '"') ++pos;
  tok = {start, pos, false};
  return true;
}

int XmlDocument::FindText(int from, const char* what) const {
  size_t at = text_.find(what, static_cast<size_t>(from));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// ---------------------------------------------------------------- parsing

int XmlDocument::NewEntry() {
  if (used_ >= static_cast<int>(elems_.size())) elems_.resize(elems_.size() + elems_.size() / 2 + 1);
  elems_[used_] = Element{};
  return used_++;
}

void XmlDocument::Fail(const char* format, const std::string& name) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, name.c_str());
  error_ = buf;
}

bool XmlDocument::SetText(const std::string& text) {
  used_ = 1;
  current_ = child_ = level_ = 0;
  saved_.clear();
  text_ = text;
  size_t room = text_.size() / 64 + 8;
  if (elems_.size() < room) elems_.resize(room);
  elems_[0] = Element{};
  if (text_.empty()) return false;
  int top = Parse(0);
  elems_[0].endStart = 0;
  if (top > 0) {
    elems_[0].firstChild = top;
    return true;
  }
  // A text that begins with an end tag holds no element either.
  if (top == 0) error_ = "Element tag not found";
  elems_[0] = Element{};
  used_ = 1;
  return false;
}

int XmlDocument::Parse(int parent) {
  const int e = NewEntry();
  elems_[e].parent = parent;
  const int n = static_cast<int>(text_.size());
  int pos = elems_[parent].endStart;
  std::string name;
  auto fail = [&](const char* format) {
    Fail(format, name);
    used_ = e;
    return -1;
  };
  for (;;) {
    int lt = pos < n ? static_cast<int>(text_.find('<', pos)) : -1;
    if (lt < 0) return fail("Element tag not found");
    elems_[parent].endStart = lt;
    int p = lt + 1;
    Token tok;
    if (!NextToken(p, tok)) return fail("Abrupt end within tag");
    if (tok.quoted) return fail("Tag starts with quote");
    if (tok.Is(text_, "?")) {
      int close = FindText(p, "?>");
      pos = close < 0 ? n : close + 2;
      continue;
    }
    if (tok.Is(text_, "!")) {
      int close;
      if (p < n && text_[p] == '[') {
        close = FindText(p, "]]>");
        pos = close < 0 ? n : close + 3;
      } else if (p < n && text_[p] == '-') {
        close = FindText(p, "-->");
        pos = close < 0 ? n : close + 3;
      } else {
        close = FindText(p, ">");
        pos = close < 0 ? n : close + 1;
      }
      continue;
    }
    if (tok.Is(text_, "/")) {
      used_ = e;
      return 0;
    }
    name = text_.substr(tok.start, tok.end - tok.start);
    int gt = FindText(p, ">");
    if (gt < 0) return fail("End of tag not found");
    elems_[e].start = lt;
    elems_[e].startEnd = gt;
    break;
  }
  int gt = elems_[e].startEnd;
  if (text_[gt - 1] == '/') {
    elems_[e].endStart = gt - 1;
    elems_[e].endEnd = gt;
  } else {
    elems_[e].endStart = gt + 1;  // the content cursor while the children are read
    int last = 0;
    for (;;) {
      int c = Parse(e);
      if (c < 0) {
        used_ = e;
        return -1;
      }
      if (c == 0) break;
      if (last == 0) {
        elems_[e].firstChild = c;
      } else {
        elems_[last].next = c;
      }
      last = c;
      elems_[e].endStart = elems_[c].endEnd + 1;
    }
    int lt = static_cast<int>(text_.find('<', elems_[e].endStart));
    if (lt < 0) return fail("End tag of %s element not found");
    elems_[e].endStart = lt;
    int p = lt + 1;
    Token tok;
    if (!NextToken(p, tok) || !tok.Is(text_, "/")) return fail("Expecting end tag of element %s");
    if (!NextToken(p, tok) || tok.quoted || text_.compare(tok.start, tok.end - tok.start, name) != 0 ||
        tok.end - tok.start != static_cast<int>(name.size()))
      return fail("End tag does not correspond to %s");
    for (;;) {
      if (!NextToken(p, tok)) return fail("End tag not completed for element %s");
      if (tok.Is(text_, ">")) break;
    }
    elems_[e].endEnd = tok.start;
  }
  size_t after = text_.find('<', elems_[e].endEnd + 1);
  elems_[e].after = after == std::string::npos ? n : static_cast<int>(after);
  return e;
}

// ---------------------------------------------------------------- files

bool XmlDocument::LoadFile(const std::string& path) {
  auto host = platform::ToHostPath(platform::AnsiToWide(path));
  if (!host) return false;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return false;
  return SetText(bytes.str());
}

bool XmlDocument::SaveFile(const std::string& path) const {
  auto host = platform::ToHostPath(platform::AnsiToWide(path));
  if (!host) return false;
  // Written beside and renamed over, so a failed save never leaves half a document.
  return platform::WriteFileAtomically(*host, text_);
}

// ---------------------------------------------------------------- navigation

bool XmlDocument::FindElement(const std::string& name) {
  int e = current_ ? elems_[current_].next : elems_[0].firstChild;
  for (; e > 0; e = elems_[e].next) {
    if (name.empty() || GetTagName(e) == name) {
      current_ = e;
      child_ = 0;
      return true;
    }
  }
  return false;
}

bool XmlDocument::FindChildElement(const std::string& name) {
  if (!current_ && !FindElement()) return false;
  if (IsEmptyElement(current_)) return false;
  int e = child_ ? elems_[child_].next : elems_[current_].firstChild;
  for (; e > 0; e = elems_[e].next) {
    if (name.empty() || GetTagName(e) == name) {
      child_ = e;
      return true;
    }
  }
  return false;
}

bool XmlDocument::IntoElement() {
  if (!child_ && !FindChildElement()) return false;
  current_ = child_;
  child_ = 0;
  ++level_;
  return true;
}

bool XmlDocument::OutOfElement() {
  if (!current_ || level_ <= 0) return false;
  child_ = current_;
  current_ = elems_[current_].parent;
  --level_;
  return true;
}

bool XmlDocument::SavePosition(const std::string& name) {
  if (!current_ || name.empty()) return false;
  saved_[name] = {current_, child_, level_};
  return true;
}

bool XmlDocument::RestorePosition(const std::string& name) {
  auto it = saved_.find(name);
  if (it == saved_.end()) return false;
  current_ = it->second.current;
  child_ = it->second.child;
  level_ = it->second.level;
  return true;
}

bool XmlDocument::GetOffsets(int& start, int& end) const {
  if (!current_) return false;
  start = elems_[current_].start;
  end = elems_[current_].endEnd;
  return true;
}

// ---------------------------------------------------------------- reading

std::string XmlDocument::GetTagName(int element) const {
  if (element <= 0 || element >= used_) return std::string();
  int p = elems_[element].start + 1;
  Token tok;
  if (!NextToken(p, tok)) return std::string();
  return text_.substr(tok.start, tok.end - tok.start);
}

std::string XmlDocument::GetData(int element) const {
  if (element <= 0 || element >= used_) return std::string();
  const Element& e = elems_[element];
  if (e.firstChild || IsEmptyElement(element)) return std::string();
  int from = e.startEnd + 1;
  int p = from;
  while (p < e.endStart && IsBlank(text_[p])) ++p;
  if (text_.compare(p, 9, "<![CDATA[") == 0) {
    int close = FindText(p + 9, "]]>");
    if (close >= 0 && close + 3 <= e.endStart) return text_.substr(p + 9, close - p - 9);
  }
  return Unescape(text_.substr(from, e.endStart - from));
}

bool XmlDocument::FindAttribute(int element, const std::string& name, int& valueStart, int& valueEnd) const {
  if (element <= 0 || element >= used_ || name.empty()) return false;
  const int tagEnd = IsEmptyElement(element) ? elems_[element].endStart : elems_[element].startEnd;
  int p = elems_[element].start + 1;
  Token tok;
  if (!NextToken(p, tok)) return false;  // the element's name
  while (p < tagEnd && NextToken(p, tok) && tok.end <= tagEnd) {
    if (tok.quoted || tok.end - tok.start != static_cast<int>(name.size()) ||
        text_.compare(tok.start, tok.end - tok.start, name) != 0)
      continue;
    Token eq, value;
    int q = p;
    if (!NextToken(q, eq) || !eq.Is(text_, "=")) continue;
    if (!NextToken(q, value) || !value.quoted || value.end > tagEnd) continue;
    valueStart = value.start;
    valueEnd = value.end;
    return true;
  }
  return false;
}

std::string XmlDocument::GetAttribute(int element, const std::string& name) const {
  int vs, ve;
  if (!FindAttribute(element, name, vs, ve)) return std::string();
  return Unescape(text_.substr(vs, ve - vs));
}

std::string XmlDocument::GetAttributeName(int n) const {
  if (!current_) return std::string();
  const int tagEnd = IsEmptyElement(current_) ? elems_[current_].endStart : elems_[current_].startEnd;
  int p = elems_[current_].start + 1;
  Token tok;
  if (!NextToken(p, tok)) return std::string();
  int count = 0;
  while (p < tagEnd && NextToken(p, tok) && tok.end <= tagEnd) {
    if (tok.quoted || IsDelimiter(text_[tok.start])) continue;
    Token eq;
    int q = p;
    if (!NextToken(q, eq) || !eq.Is(text_, "=")) continue;
    if (count++ == n) return text_.substr(tok.start, tok.end - tok.start);
    Token value;
    if (NextToken(q, value)) p = q;
  }
  return std::string();
}

std::string XmlDocument::GetChildFragment() const {
  if (!child_) return std::string();
  return text_.substr(elems_[child_].start, elems_[child_].after - elems_[child_].start);
}

// ---------------------------------------------------------------- editing

void XmlDocument::ShiftPositions(int offset, int length, int delta) {
  if (delta == 0) return;
  for (int i = 1; i < used_; ++i) {
    Element& e = elems_[i];
    for (int* p : {&e.start, &e.startEnd, &e.endStart, &e.endEnd}) {
      if (length > 0 ? *p >= offset + length : *p >= offset) *p += delta;
    }
    // The element before an insertion point keeps pointing at the new text that follows it.
    if (length > 0 ? e.after >= offset + length : e.after > offset) e.after += delta;
  }
}

void XmlDocument::ReplaceText(int offset, int length, const std::string& insert) {
  const int n = static_cast<int>(text_.size());
  offset = std::max(0, std::min(offset, n));
  length = std::max(0, std::min(length, n - offset));
  text_.replace(offset, length, insert);
  ShiftPositions(offset, length, static_cast<int>(insert.size()) - length);
}

int XmlDocument::PreviousSibling(int e) const {
  int prev = 0;
  for (int c = elems_[elems_[e].parent].firstChild; c > 0 && c != e; c = elems_[c].next) prev = c;
  return prev;
}

int XmlDocument::LastChild(int e) const {
  int last = 0;
  for (int c = elems_[e].firstChild; c > 0; c = elems_[c].next) last = c;
  return last;
}

// Inserts the text of one element into `parent`, behind `after` or in front of `before` (or
// as its only child when both are 0), parses it and links it. 0 when it does not parse as
// exactly that text; the document is then as before.
int XmlDocument::InsertElementText(int parent, int after, int before, const std::string& xml) {
  const std::string textBefore = text_;
  const std::vector<Element> elemsBefore = elems_;
  const int usedBefore = used_;
  const std::string errorBefore = error_;

  int at;
  if (after) {
    at = elems_[after].after;
    ReplaceText(at, 0, xml);
  } else if (before) {
    at = elems_[before].start;
    ReplaceText(at, 0, xml);
  } else if (parent && IsEmptyElement(parent)) {
    // A short empty parent gets a real end tag around its first child.
    const std::string name = GetTagName(parent);
    const int slash = elems_[parent].endStart;
    ReplaceText(slash, 1, ">\r\n" + xml + "</" + name);
    at = slash + 3;
    elems_[parent].startEnd = slash;
    elems_[parent].endStart = at + static_cast<int>(xml.size());
    elems_[parent].endEnd = elems_[parent].endStart + 2 + static_cast<int>(name.size());
  } else {
    at = parent ? elems_[parent].endStart : 0;
    ReplaceText(at, 0, xml);
  }

  const int cursor = elems_[parent].endStart;
  elems_[parent].endStart = at;
  int e = Parse(parent);
  elems_[parent].endStart = cursor;
  if (e <= 0 || elems_[e].endEnd >= at + static_cast<int>(xml.size())) {
    text_ = textBefore;
    elems_ = elemsBefore;
    used_ = usedBefore;
    error_ = e < 0 ? error_ : errorBefore;
    return 0;
  }
  if (after) {
    elems_[e].next = elems_[after].next;
    elems_[after].next = e;
  } else if (before) {
    int prev = PreviousSibling(before);
    elems_[e].next = before;
    (prev ? elems_[prev].next : elems_[parent].firstChild) = e;
  } else {
    elems_[parent].firstChild = e;
  }
  return e;
}

bool XmlDocument::AddElement(const std::string& name, const std::string& data) {
  if (name.empty()) return false;
  const bool topLevel = current_ == 0 || elems_[current_].parent == 0;
  if (topLevel) {
    if (IsWellFormed()) return false;
    if (!SetText(ElementText(name, data))) return false;
    current_ = elems_[0].firstChild;
    return true;
  }
  int e = InsertElementText(elems_[current_].parent, current_, 0, ElementText(name, data));
  if (!e) return false;
  current_ = e;
  child_ = 0;
  return true;
}

bool XmlDocument::AddChildElement(const std::string& name, const std::string& data) {
  if (!current_ || name.empty()) return false;
  int e = InsertElementText(current_, child_ ? child_ : LastChild(current_), 0, ElementText(name, data));
  if (!e) return false;
  child_ = e;
  return true;
}

bool XmlDocument::InsertChildElement(const std::string& name, const std::string& data) {
  if (!current_ || name.empty()) return false;
  int e = InsertElementText(current_, 0, child_ ? child_ : elems_[current_].firstChild, ElementText(name, data));
  if (!e) return false;
  child_ = e;
  return true;
}

bool XmlDocument::InsertFragment(const std::string& xml, bool before) {
  if (!current_) return false;
  size_t lt = xml.find('<');
  if (lt == std::string::npos) return false;
  std::string text = xml.substr(lt);
  if (text.compare(0, 2, "<?") == 0) {
    size_t close = text.find("?>");
    size_t next = close == std::string::npos ? std::string::npos : text.find('<', close + 2);
    if (next == std::string::npos) return false;
    text = text.substr(next);
  }
  int e = before ? InsertElementText(current_, 0, child_ ? child_ : elems_[current_].firstChild, text)
                 : InsertElementText(current_, child_ ? child_ : LastChild(current_), 0, text);
  if (!e) return false;
  child_ = e;
  return true;
}

bool XmlDocument::AddChildFragment(const std::string& xml) { return InsertFragment(xml, false); }
bool XmlDocument::InsertChildFragment(const std::string& xml) { return InsertFragment(xml, true); }

bool XmlDocument::AddAttributeTo(int element, const std::string& name, const std::string& value) {
  if (element <= 0 || name.empty()) return false;
  int at = IsEmptyElement(element) ? elems_[element].endStart : elems_[element].startEnd;
  ReplaceText(at, 0, " " + name + "=\"" + Escape(value, true) + "\"");
  return true;
}

bool XmlDocument::SetAttributeOf(int element, const std::string& name, const std::string& value) {
  int vs, ve;
  if (!FindAttribute(element, name, vs, ve)) return AddAttributeTo(element, name, value);
  ReplaceText(vs, ve - vs, Escape(value, true));
  return true;
}

bool XmlDocument::AddAttribute(const std::string& name, const std::string& value) {
  return AddAttributeTo(current_, name, value);
}
bool XmlDocument::AddChildAttribute(const std::string& name, const std::string& value) {
  return AddAttributeTo(child_, name, value);
}
bool XmlDocument::SetAttribute(const std::string& name, const std::string& value) {
  return SetAttributeOf(current_, name, value);
}
bool XmlDocument::SetChildAttribute(const std::string& name, const std::string& value) {
  return SetAttributeOf(child_, name, value);
}

bool XmlDocument::SetData(int element, const std::string& data, bool asCData) {
  if (element <= 0 || element >= used_ || elems_[element].firstChild) return false;
  std::string content = asCData && data.find("]]>") == std::string::npos ? "<![CDATA[" + data + "]]>"
                                                                            : Escape(data, false);
  Element& e = elems_[element];
  if (IsEmptyElement(element)) {
    const std::string name = GetTagName(element);
    const int slash = e.endStart;
    ReplaceText(slash, 1, ">" + content + "</" + name);
    Element& r = elems_[element];
    r.startEnd = slash;
    r.endStart = slash + 1 + static_cast<int>(content.size());
    r.endEnd = r.endStart + 2 + static_cast<int>(name.size());
    return true;
  }
  ReplaceText(e.startEnd + 1, e.endStart - e.startEnd - 1, content);
  return true;
}

void XmlDocument::RemoveEntry(int e) {
  int prev = PreviousSibling(e);
  int parent = elems_[e].parent;
  (prev ? elems_[prev].next : elems_[parent].firstChild) = elems_[e].next;
  const int start = elems_[e].start;
  ReplaceText(start, elems_[e].after - start, std::string());
}

bool XmlDocument::RemoveElement() {
  if (!current_) return false;
  int prev = PreviousSibling(current_);
  RemoveEntry(current_);
  current_ = prev;
  child_ = 0;
  return true;
}

bool XmlDocument::RemoveChildElement() {
  if (!child_) return false;
  int prev = PreviousSibling(child_);
  RemoveEntry(child_);
  child_ = prev;
  return true;
}
