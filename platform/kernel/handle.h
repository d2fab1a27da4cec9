// Kernel handles: every HANDLE that the layer hands out names a KernelObject in one
// process-wide table. A handle stays valid until CloseHandle; the object lives on while any
// thread still holds it (a wait in progress, a read on a port being closed elsewhere).
#pragma once

#include <memory>

#include "base/wintypes.h"

namespace platform {

class Waitable;

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // The object as one a thread can wait on, or null: the waits look their objects up
  // often, and this answers without a dynamic cast.
  virtual Waitable* AsWaitable() { return nullptr; }
  // Called once when the last handle to the object is closed, before the table lets go
  // of it. Ports use it to unblock a read in progress on another thread.
  virtual void OnClose() {}
};

// Enters an object into the table and returns its new handle (never NULL, never
// INVALID_HANDLE_VALUE).
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or nullptr for a closed, unknown or wrong-kind handle.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

}  // namespace platform

// Closes a handle. FALSE with ERROR_INVALID_HANDLE for a handle that is not open.
BOOL CloseHandle(HANDLE handle);
