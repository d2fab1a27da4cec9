// CFileFilter: one turnpoint file format. The database registers one object per format and
// reads and writes its turnpoint and route lists through the current one.
#pragma once

#include "file_tokenizer.h"
#include "route_list.h"
#include "text_stream.h"

class CFileFilter {
 public:
  virtual ~CFileFilter() = default;
  // Name shown to the user and stored in the settings.
  virtual CString GetName() const = 0;
  // File extension without the dot.
  virtual CString GetExtension() const = 0;
  // Reads a whole file and adds to the lists; false when the content is rejected (what was
  // read before stays in the lists).
  virtual bool Read(CFileTokenizer& reader, CTurnpointList& turnpoints, CRouteList& routes) = 0;
  // Writes both lists and closes the stream; false when anything could not be written.
  virtual bool Write(CTextStream& stream, const CTurnpointList& turnpoints, const CRouteList& routes) = 0;

  // What the last Write had to leave out because the format cannot hold it, for the user;
  // empty when everything was written.
  const CString& GetWriteWarning() const { return m_writeWarning; }

 protected:
  CString m_writeWarning;
};

using FileFilterPtr = CRefPtr<CFileFilter>;

namespace qvdata {
// A copy of `text` without any of the characters in `set`.
CString RemoveChars(const CString& text, const wchar_t* set);
}  // namespace qvdata
