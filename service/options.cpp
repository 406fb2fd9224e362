// Command-line options of casavo-service.

#include "service/options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "service/version.h"

namespace casavo::service {
namespace {

std::optional<int> ParsePort(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > 65535)
    return std::nullopt;
  return value;
}

// Sets one option; an error text when the value is not acceptable.
std::string Apply(Options& options, const std::string& name, const std::string& value) {
  if (name == "--bind") {
    if (value.empty()) return "--bind needs an address";
    options.bind = value;
  } else if (name == "--port") {
    const auto port = ParsePort(value);
    if (!port) return "--port needs a number from 0 to 65535";
    options.port = *port;
  } else if (name == "--data") {
    if (value.empty()) return "--data needs a folder";
    options.dataDir = value;
  } else if (name == "--database") {
    if (value.empty()) return "--database needs sqlite:PATH or a PostgreSQL address";
    options.database = value;
  } else if (name == "--migrate-from") {
    if (value.empty()) return "--migrate-from needs sqlite:PATH";
    options.migrateFrom = value;
  } else if (name == "--behind-proxy") {
    if (value.empty()) return "--behind-proxy needs the proxy's address";
    options.trustedProxy = value;
  } else if (name == "--min-version") {
    options.minVersion = ParseVersion(value);
    if (!options.minVersion) return "--min-version needs a version such as 2.2";
  } else if (name == "--download-url") {
    if (value.empty()) return "--download-url needs an address";
    options.downloadUrl = value;
  } else {
    return "unknown option " + name;
  }
  return {};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (!arg.starts_with("--")) return {std::nullopt, "unexpected argument " + arg};
    std::string name = arg;
    std::string value;
    if (const size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return {std::nullopt, arg + " needs a value"};
    }
    if (std::string error = Apply(options, name, value); !error.empty())
      return {std::nullopt, error};
  }
  return {options, {}};
}

std::string Usage() {
  return "usage: casavo-service [--bind ADDR] [--port N] [--data DIR] [--database URL]\n"
         "                      [--behind-proxy ADDR] [--min-version V] [--download-url URL]\n"
         "       casavo-service --migrate-from sqlite:OLD.sqlite --database postgresql://...\n"
         "  --bind ADDR         address to listen on (default 127.0.0.1)\n"
         "  --port N            port to listen on, 0 for any free port (default 8642)\n"
         "  --data DIR          folder of the database (default "
         "$XDG_DATA_HOME/Casavo/service)\n"
         "  --database URL      sqlite:PATH, or postgresql://user:password@host:port/dbname or\n"
         "                      any libpq connection string (default $CASAVO_DATABASE, else\n"
         "                      the SQLite file of the data folder)\n"
         "  --migrate-from URL  copy that store's accounts, plans and previews into the empty\n"
         "                      store of --database, ids kept, then stop\n"
         "  --behind-proxy ADDR requests from ADDR (nginx) carry the client's address in\n"
         "                      X-Real-IP; per-address limits apply to it\n"
         "  --min-version V     refuse editors older than V, sending them to the download page\n"
         "  --download-url URL  address given to editors that are too old\n";
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : ".") / ".local" / "share";
  }
  return (base / "Casavo" / "service").string();
}

}  // namespace casavo::service
