// The operator's commands beside serving: `migrate`, `backup FILE` and
// `admin list|show|rename|ban|unban|delete|export`. They work on the store directly; running
// servers learn of every change through the store's change feed within a few seconds.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace server {

/// True when `args` (the command line without the program name) starts with a command.
bool isAdminCommand(const std::vector<std::string>& args);

/// Runs the command; its output goes to `out`, its errors to `err`. Returns the exit code.
int runAdminCommand(const std::vector<std::string>& args, const std::function<const char*(const char*)>& getEnv, std::FILE* out,
                    std::FILE* err);

std::string adminUsage();

}  // namespace server
