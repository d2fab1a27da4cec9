// An XML text held in memory with a table of its elements' positions. Reading and editing
// work on the text itself: an edit changes the bytes and shifts the stored positions, so the
// text is always the document, byte for byte, and saving writes it back unchanged where
// nothing was edited. There is no node tree.
//
// Positions: entry 0 of the element table is a virtual root owning the top element.
// "current" is an element, "child" one of its children; navigation moves these two.
// Names are compared byte-exactly; an empty name matches any element. Only the five named
// entities (&lt; &amp; &gt; &apos; &quot;) are decoded; numeric references stay as written.
#pragma once

#include <map>
#include <string>
#include <vector>

class XmlDocument {
 public:
  XmlDocument() = default;

  // Document.
  bool SetText(const std::string& text);  // true when a top element was found
  // Program path. False when the file cannot be read (the document is then left as it was)
  // or when its text has no top element.
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path) const;
  bool IsWellFormed() const { return used_ > 1 && elems_[0].firstChild > 0; }
  void ResetPosition() { current_ = child_ = level_ = 0; }
  // Child searches start again from the first child of current.
  void ResetChildPosition() { child_ = 0; }
  const std::string& GetText() const { return text_; }
  // Text of the last parse failure; a successful parse leaves it as it was.
  const std::string& GetError() const { return error_; }

  // Navigation.
  bool FindElement(const std::string& name = std::string());
  bool FindChildElement(const std::string& name = std::string());
  bool IntoElement();
  bool OutOfElement();
  bool SavePosition(const std::string& name);
  bool RestorePosition(const std::string& name);
  bool GetOffsets(int& start, int& end) const;
  int Current() const { return current_; }
  int Child() const { return child_; }
  int Level() const { return level_; }

  // Reading.
  std::string GetTagName(int element) const;
  std::string GetData(int element) const;
  std::string GetChildData() const { return GetData(child_); }
  std::string GetAttribute(int element, const std::string& name) const;
  std::string GetChildAttribute(const std::string& name) const { return GetAttribute(child_, name); }
  std::string GetAttributeName(int n) const;
  std::string GetChildFragment() const;

  // Editing: each keeps every stored position valid.
  bool AddElement(const std::string& name, const std::string& data = std::string());
  bool AddChildElement(const std::string& name, const std::string& data = std::string());
  bool InsertChildElement(const std::string& name, const std::string& data = std::string());
  bool AddAttribute(const std::string& name, const std::string& value);
  bool AddAttribute(const std::string& name, int value) { return AddAttribute(name, std::to_string(value)); }
  bool AddChildAttribute(const std::string& name, const std::string& value);
  bool AddChildAttribute(const std::string& name, int value) { return AddChildAttribute(name, std::to_string(value)); }
  bool SetAttribute(const std::string& name, const std::string& value);
  bool SetAttribute(const std::string& name, int value) { return SetAttribute(name, std::to_string(value)); }
  bool SetChildAttribute(const std::string& name, const std::string& value);
  bool SetChildAttribute(const std::string& name, int value) { return SetChildAttribute(name, std::to_string(value)); }
  bool SetData(int element, const std::string& data, bool asCData = false);
  bool AddChildFragment(const std::string& xml);
  bool InsertChildFragment(const std::string& xml);
  bool RemoveElement();
  bool RemoveChildElement();

  // Text escaping of this class (data: < & >; attribute values also ' and ").
  static std::string Escape(const std::string& text, bool attribute);
  static std::string Unescape(const std::string& text);

 private:
  struct Element {
    int start = 0;     // "<" of the start tag
    int startEnd = 0;  // ">" of the start tag
    int endStart = 0;  // "<" of the end tag; the "/" of a short empty element
    int endEnd = 0;    // ">" that ends the element
    int after = 0;     // next "<" after the element, or the text's end
    int parent = 0;
    int firstChild = 0;
    int next = 0;
  };
  struct Position {
    int current, child, level;
  };
  struct Token {
    int start = 0, end = 0;  // [start, end) of the token's text
    bool quoted = false;
    bool Is(const std::string& text, const char* s) const { return !quoted && text.compare(start, end - start, s) == 0; }
  };

  bool IsEmptyElement(int e) const { return elems_[e].startEnd == elems_[e].endStart + 1; }
  int NewEntry();
  int Parse(int parent);
  bool NextToken(int& pos, Token& tok) const;
  int FindText(int from, const char* what) const;
  int PreviousSibling(int e) const;
  int LastChild(int e) const;
  void ReplaceText(int offset, int length, const std::string& insert);
  void ShiftPositions(int offset, int length, int delta);
  int InsertElementText(int parent, int after, int before, const std::string& xml);
  bool InsertFragment(const std::string& xml, bool before);
  bool FindAttribute(int element, const std::string& name, int& valueStart, int& valueEnd) const;
  bool AddAttributeTo(int element, const std::string& name, const std::string& value);
  bool SetAttributeOf(int element, const std::string& name, const std::string& value);
  void RemoveEntry(int e);
  void Fail(const char* format, const std::string& name);

  std::string text_;
  std::string error_;
  std::vector<Element> elems_ = std::vector<Element>(1);
  int used_ = 1;
  int current_ = 0;
  int child_ = 0;
  int level_ = 0;
  std::map<std::string, Position> saved_;
};
