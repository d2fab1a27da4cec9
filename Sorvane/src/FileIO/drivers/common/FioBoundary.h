// The exception rule at a file driver's exports: FIO_Error and the host file's CFileException
// reach the host as the contract says; anything else is turned into an FIO_Error there, so the
// host only ever has to catch those two.
#pragma once

#include <exception>
#include <new>

#include "Sorvane/src/FileIO/FIOError.h"
#include "mfc/file.h"

template <class F>
auto FioBoundary(F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const FIO_Error&) {
    throw;
  } catch (const CFileException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw FIO_Error(FIO_ERR_DAMAGED, "out of memory");
  } catch (const std::exception& e) {
    throw FIO_Error(FIO_ERR_DAMAGED, e.what());
  } catch (...) {
    throw FIO_Error(FIO_ERR_DAMAGED, "internal error");
  }
}
