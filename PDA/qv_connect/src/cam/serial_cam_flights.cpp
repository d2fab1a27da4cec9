// Flight directory and flight downloads of both Cambridge families.
#include <algorithm>

#include "PDA/qv_connect/src/cam/serial_cam.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/flight_file.h"

namespace {

bool IsFolder(const CString& path) {
  const int n = path.GetLength();
  return n == 0 || path.GetAt(n - 1) == L'\\' || path.GetAt(n - 1) == L'/';
}

}  // namespace

SerErrorCode CSerialCAM::DownloadFlightDir(IDriverProgress* progress, std::vector<CamFlightDirEntry>& list) {
  if (m_status != 1 || !EnterUploadMode()) return SER_ERR_NotSupported;
  if (m_flightDir.empty()) {
    if (m_model == kModel302) {
      QV_LOG_INFO(L"download flight directory, START");
      if (progress) {
        progress->SetPos(0);
        progress->SetRange(0, 8);
      }
      int flights = -1;
      for (int page = 0; page < 8 && (flights < 0 || static_cast<int>(m_flightDir.size()) < flights); ++page) {
        QV_LOG_INFO(L"request flight dir entry %d", page);
        if (!QueryLarge(L"B %d", 196 + page, 289)) {
          m_flightDir.clear();
          return SER_ERR_NotSupported;
        }
        const BYTE* p = LargePayload();
        if (flights < 0) flights = p[0];
        for (int i = 0; i < 8 && static_cast<int>(m_flightDir.size()) < flights; ++i) {
          m_flightDir.push_back(DecodeCamDirEntry(p + 1 + 36 * i));
          if (progress) progress->StepIt();
        }
      }
    } else {
      if (!QueryB129(4)) return SER_ERR_NotSupported;
      const int length = (Payload()[0] << 8) | Payload()[1];
      if (length > 0) {
        m_port.WriteString(L"B\r");
        std::vector<BYTE> record(static_cast<size_t>(length));
        DWORD got = 0;
        m_port.ReadBlock(record.data(), static_cast<DWORD>(length), m_answerLimit, &got, nullptr);
        if (static_cast<int>(got) != length) return SER_ERR_NotSupported;
        const std::string hex = CamHexText(record.data(), record.size());
        QV_LOG_INFO(L"flight master rec: %s", CString(hex.c_str()).GetString());
        m_flightDir = ParseCamMasterRecord(hex);
      }
    }
  }
  list = m_flightDir;
  return SER_ERR_Ok;
}

SerErrorCode CSerialCAM::DownloadFlight(IDriverProgress* progress, int index, CString& path) {
  if (index < 0 || index >= static_cast<int>(m_flightDir.size())) return SER_ERR_NotSupported;
  const CString name =
      IsFolder(path) ? CamFlightFileName(path, m_flightDir, index, m_deviceId, m_model == kModel302) : path;
  QV_LOG_INFO(L"download flight dest filename: %s", name.GetString());
  path = name;
  return m_model == kModel302 ? DownloadFlight302(progress, index, name) : DownloadFlight25(progress, index, name);
}

SerErrorCode CSerialCAM::DownloadFlight302(IDriverProgress* progress, int index, const CString& name) {
  CFlightFileWriter file;
  if (!file.Create(name)) {
    QV_LOG_ERROR(L"opening file %s ec=%d", name.GetString(), static_cast<int>(file.LastError()));
    return SER_ERR_Other;
  }
  bool master = false;
  for (int attempt = 0; attempt < 4 && !master; ++attempt) {
    master = QueryLarge(L"B %d", index + 64, 5);
    if (!master) QV_LOG_ERROR(L"reading master record re=%d ec=%d", attempt, 0);
  }
  if (!master) return SER_ERR_Read;
  const BYTE* p = LargePayload();
  if (p[0] != 'Y') {
    QV_LOG_ERROR(L"requested record (%d) not available ec=%d", index, 0);
    return SER_ERR_Protocol;
  }
  const int blockSize = (p[1] << 8) | p[2];
  const int blocks = (p[3] << 8) | p[4];
  if (progress) {
    progress->SetPos(0);
    progress->SetRange(0, blocks - 1);
  }
  for (int block = 0;; ++block) {
    if (!QueryLarge(L"B N", 0, blockSize + 2)) {
      QV_LOG_ERROR(L"reading data block %d", block);
      return SER_ERR_Read;
    }
    const BYTE* data = LargePayload();
    const int length = (data[0] << 8) | data[1];
    if (length > blockSize) {
      QV_LOG_ERROR(L"wrong number of bytes id=%d, rb=%d rb=%d", block, length, blockSize);
      return SER_ERR_Read;
    }
    if (!file.Write(data + 2, static_cast<DWORD>(length))) {
      QV_LOG_ERROR(L"writing data block %d to disk %d", block, static_cast<int>(file.LastError()));
      return SER_ERR_Other;
    }
    if (progress) {
      progress->StepIt();
      if (progress->IsCancelled()) {
        QV_LOG_INFO(L"user break");
        return SER_ERR_Cancelled;
      }
    }
    if (length < blockSize) break;
  }
  if (!QueryLarge(L"B S", 0, 203)) {
    QV_LOG_ERROR(L"reading signature ec=%d", 0);
    return SER_ERR_Read;
  }
  const BYTE* signature = LargePayload();
  const int length = (signature[0] << 8) | signature[1];
  if (length > 203) {
    QV_LOG_ERROR(L"wrong number of bytes in signature rb=%d rb=%d", length, 203);
    return SER_ERR_Read;
  }
  // The signature block holds its length in its first two bytes; its data follow them.
  if (!file.Write(signature + 2, static_cast<DWORD>(std::min(length, 201)))) return SER_ERR_Other;
  return file.Commit() ? SER_ERR_Ok : SER_ERR_Other;
}

SerErrorCode CSerialCAM::DownloadFlight25(IDriverProgress* progress, int index, const CString& name) {
  if (progress) {
    progress->Show();
    progress->SetPos(0);
  }
  std::string flight;
  CString command;
  command.Format(L"b %d\r", index + 1);
  if (const SerErrorCode code = BinaryTransfer(command, progress, flight); code != SER_ERR_Ok) return code;
  if (!Query(L"X", 0, 100)) return SER_ERR_NotSupported;
  const std::string x(reinterpret_cast<const char*>(Payload()), 100);
  if (!Query(L"D", 0, 69)) return SER_ERR_NotSupported;
  const std::string d(reinterpret_cast<const char*>(Payload()), 69);
  // The flight header: a short frame read in three parts.
  m_port.PurgeRx();
  m_port.WriteString(L"b 128\r");
  BYTE head[3] = {};
  DWORD got = 0;
  m_port.ReadBlock(head, 3, 1000, &got, nullptr);
  if (got != 3 || head[0] < kCamShortFrame || head[0] - kCamShortFrame > 64) return SER_ERR_NotSupported;
  std::string area(64, '\0');
  const DWORD areaLength = static_cast<DWORD>(head[0] - kCamShortFrame);
  m_port.ReadBlock(area.data(), areaLength, 1000, &got, nullptr);
  if (got != areaLength) return SER_ERR_NotSupported;
  BYTE closingFrame[6] = {};
  m_port.ReadBlock(closingFrame, 6, 1000, &got, nullptr);
  if (got != 6) return SER_ERR_NotSupported;
  if (!Query(L"w", 0, 32)) return SER_ERR_NotSupported;
  const std::string w(reinterpret_cast<const char*>(Payload()), 32);
  std::string closing;
  if (const SerErrorCode code = BinaryTransfer(L"b 130\r", progress, closing); code != SER_ERR_Ok) return code;

  CFlightFileWriter file;
  if (!file.Create(name)) {
    QV_LOG_ERROR(L"opening file %s ec=%d", name.GetString(), static_cast<int>(file.LastError()));
    return SER_ERR_Other;
  }
  const std::string whole = CamFlightHeader(m_deviceId, m_glider, m_pilot, static_cast<int>(flight.size()),
                                            static_cast<int>(closing.size())) +
                            area + flight + x + d + w + closing;
  if (!file.Write(whole.data(), static_cast<DWORD>(whole.size())) || !file.Commit()) return SER_ERR_Other;
  return SER_ERR_Ok;
}
