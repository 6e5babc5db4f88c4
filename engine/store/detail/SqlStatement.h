// The store's two SQLite users prepare statements the same way: one that is finalized however
// its scope is left, and text columns read with their length (a value may hold a NUL).
#pragma once
#include <sqlite3.h>

#include <cstddef>
#include <string>

namespace eng {

class SqlStatement {
  public:
    SqlStatement(sqlite3* db, const char* sql)
        : result_(sqlite3_prepare_v2(db, sql, -1, &s_, nullptr)) {}
    ~SqlStatement() { sqlite3_finalize(s_); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    sqlite3_stmt* get() const { return s_; }
    /// SQLITE_OK, or why the statement could not be prepared.
    int result() const { return result_; }
    explicit operator bool() const { return s_ != nullptr; }

  private:
    sqlite3_stmt* s_ = nullptr;
    int result_;
};

/// A text column as it stands, or empty for NULL.
inline std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text != nullptr
               ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
               : std::string();
}

}  // namespace eng
