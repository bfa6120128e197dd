// The command line of vantro-server.
#pragma once
#include "server/ServerConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ParsedOptions {
    std::optional<ServerConfig> config;  // nullopt: print `message` and exit
    std::string message;                 // the error, or the help text
    bool help = false;
};

/// `getEnv` looks up environment variables (the salt may come from SALT_ENVIRONMENT).
ParsedOptions parseServerOptions(const std::vector<std::string>& args, const std::function<const char*(const char*)>& getEnv);
std::string serverUsage();
/// "vantro-server 1.9.1.0"
std::string serverVersionLine();
/// A salt the server accepts: at least 16 ASCII letters and digits.
bool isUsableSalt(const std::string& salt);

}  // namespace server
