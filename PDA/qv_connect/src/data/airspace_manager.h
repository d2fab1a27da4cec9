// Airspace import: the manager picks the reader by the file's extension and runs it over
// the file. The OpenAir converter is the one reader.
#pragma once

#include <memory>
#include <vector>

#include "airspace_record.h"
#include "file_tokenizer.h"

class IDriverProgress;

class CAirspaceFilter {
 public:
  virtual ~CAirspaceFilter() = default;
  virtual CString GetName() const = 0;
  // Without the dot.
  virtual CString GetExtension() const = 0;
  // Appends every complete airspace of the file to the set.
  virtual bool Import(CFileTokenizer& reader, CAirspaceSet& airspaces) = 0;
};

class CAirspaceManager {
 public:
  virtual ~CAirspaceManager() = default;
  // The manager owns the filter from then on.
  void AddFilter(CAirspaceFilter* filter);
  // Empties the set, then reads the file with the first reader whose extension matches
  // (ignoring case). False when no reader matches, the file cannot be opened, the reader
  // rejects it or a file that is not empty yields no airspace; the set then holds what the
  // reader had added.
  bool Import(const CString& path, CAirspaceSet& airspaces, IDriverProgress* progress);

 private:
  std::vector<std::unique_ptr<CAirspaceFilter>> m_filters;
};

// Reads an airspace file into the set with the program's readers. The progress object is
// passed along for readers that report progress; the OpenAir reader does not.
bool ImportAirspaceFile(CAirspaceSet& airspaces, const CString& path, IDriverProgress* progress);
