#pragma once
// Small helpers over libpq for the PostgreSQL store: a result that clears
// itself, the parameters of one statement, and reading a column. Numbers go
// as text; text and bytes go in binary with their length, so no byte of a
// peer's text is ever taken for the end of a string. Store thread only.
#include <libpq-fe.h>

#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::pg {

class Result {
  public:
    Result() = default;
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(Result&& o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
    Result& operator=(Result&& o) noexcept {
        if (this != &o) {
            PQclear(r_);
            r_ = std::exchange(o.r_, nullptr);
        }
        return *this;
    }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    // The statement ran (with or without rows).
    bool ok() const {
        ExecStatusType s = r_ ? PQresultStatus(r_) : PGRES_FATAL_ERROR;
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    int rows() const { return ok() ? PQntuples(r_) : 0; }
    // Rows an INSERT, UPDATE or DELETE touched; -1 when it failed.
    int64_t changed() const {
        if (!ok()) return -1;
        const char* n = PQcmdTuples(r_);
        return *n ? std::strtoll(n, nullptr, 10) : 0;
    }
    bool null(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
    std::string_view text(int row, int col) const {
        return {PQgetvalue(r_, row, col), static_cast<size_t>(PQgetlength(r_, row, col))};
    }
    int64_t integer(int row, int col) const {
        return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10);
    }
    // A bytea column (text output: hex digits).
    std::vector<uint8_t> bytes(int row, int col) const {
        size_t n = 0;
        unsigned char* raw =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, col)), &n);
        if (!raw) return {};
        std::vector<uint8_t> out(raw, raw + n);
        PQfreemem(raw);
        return out;
    }
    // The five-character SQLSTATE of a failure ("23505": a unique key taken).
    std::string_view sqlState() const {
        const char* s = r_ ? PQresultErrorField(r_, PG_DIAG_SQLSTATE) : nullptr;
        return s ? s : "";
    }

  private:
    PGresult* r_ = nullptr;
};

class Params {
  public:
    template <std::integral T>
    Params& add(T v) {
        values_.push_back(std::to_string(v));
        formats_.push_back(0);
        return *this;
    }
    Params& add(std::string_view text) {
        values_.emplace_back(text);
        formats_.push_back(1);
        return *this;
    }
    Params& add(const char* text) { return add(std::string_view(text)); }
    Params& addBytes(const void* data, size_t n) {
        values_.emplace_back(static_cast<const char*>(data), n);
        formats_.push_back(1);
        return *this;
    }

    int size() const { return static_cast<int>(values_.size()); }
    // The arrays PQexecPrepared takes; valid while this object is unchanged.
    void arrays(std::vector<const char*>& values, std::vector<int>& lengths) const {
        values.clear();
        lengths.clear();
        for (const std::string& v : values_) {
            values.push_back(v.c_str());
            lengths.push_back(static_cast<int>(v.size()));
        }
    }
    const int* formats() const { return formats_.data(); }

  private:
    std::vector<std::string> values_;
    std::vector<int> formats_;
};

}  // namespace server::pg
