#include "mfc/archive.h"

void CArchive::Fail(int cause) const {
  throw CArchiveException(cause, file_ ? static_cast<LPCTSTR>(file_->GetFilePath()) : nullptr);
}

void CArchive::Flush() {
  if (file_ && !loading_) file_->Flush();
}

void CArchive::Close() { Flush(); }

void CArchive::Write(const void* buffer, UINT count) {
  if (loading_) Fail(CArchiveException::readOnly);
  if (!file_) Fail(CArchiveException::genericException);
  file_->Write(buffer, count);
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (!loading_) Fail(CArchiveException::writeOnly);
  if (!file_) Fail(CArchiveException::genericException);
  return file_->Read(buffer, count);
}
