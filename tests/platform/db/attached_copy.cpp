// A shared library with its own copy of the back end, as each plug-in library has: it attaches
// to the connection whose handle it is given and runs a query there.
#include <cstring>
#include <exception>

#include "platform/db/connection.h"

// The query's value, run twice (the second run prepares it on the server); on failure -1 and
// the message in `error`.
extern "C" __attribute__((visibility("default"))) long long KaproAttachedQuery(void* handle,
                                                                               const char* sql,
                                                                               char* error,
                                                                               size_t size) {
  try {
    auto conn = kapro::db::Connection::Attach(handle);
    conn->SelectValue(sql);
    return conn->SelectValue(sql).AsInteger();
  } catch (const std::exception& e) {
    std::strncpy(error, e.what(), size - 1);
    error[size - 1] = '\0';
    return -1;
  }
}
