// A driver plug-in loaded as the desktop host loads it: dlopen, each export bound by its plain
// name, dlclose (which runs the module's unload hook) at destruction.
#pragma once

#include <dlfcn.h>

#include <string>

class PluginModule {
 public:
  explicit PluginModule(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) error_ = dlerror();
  }
  ~PluginModule() {
    if (handle_) dlclose(handle_);
  }
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool Ok() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The export of that exact name, or null.
  template <class F>
  F Bind(const char* name) const {
    return handle_ ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
  }

 private:
  void* handle_;
  std::string error_;
};
