/*
 * Sorts command arguments into an Options in one left-to-right pass, and holds the shared usage
 * messages and extension lookup. When parseOptions fails, out already holds what came before the
 * bad argument.
 */
#include "tools/zabtool/options.h"

#include <cstdio>

#include "common/paths.h"

namespace zabtool {

bool parseOptions(const std::vector<std::string>& args, const std::set<std::string>& knownFlags,
                  const std::set<std::string>& knownValues, Options& out, std::string& error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty argument count as positional.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      out.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = a, value;
    bool inlineValue = false;
    // Splits at the first "=", so --out=a=b gives the value a=b.
    if (size_t eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    // A flag written with "=" is not taken here; unless it is also a known value option, it ends
    // as unknown.
    if (knownFlags.count(name) && !inlineValue) {
      out.flags.insert(name);
    } else if (knownValues.count(name)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          error = "option " + name + " needs a value";
          return false;
        }
        // Taken even when it starts with "-"; stepping i keeps it from being read again as an
        // argument.
        value = args[++i];
      }
      out.values[name] = value;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "zabtool: %s\n", message.c_str());
  return 2;
}

int usage(const char* name, const char* args) {
  std::fprintf(stderr, "usage: zabtool %s %s\n", name, args);
  return 2;
}

std::string extensionOf(const std::string& path) {
  std::string base = baseName(path);
  size_t dot = base.find_last_of('.');
  // A leading dot belongs to the name: .sty alone has no extension.
  if (dot == std::string::npos || dot == 0) return {};
  return toLowerAscii(base.substr(dot));
}

}  // namespace zabtool
