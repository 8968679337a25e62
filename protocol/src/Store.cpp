/*
 * Turns currency, purchase and shop-price messages into bodies made of consecutive 32-bit fields,
 * and back. Nothing in the bytes names a field, so each encode and the decode after it must list
 * the fields in the same order. A decode reads into a local object, checks the reader once after
 * the last read, and only then assigns to the caller's object, so a short body leaves the target
 * unchanged.
 */
#include "protocol/Store.h"

namespace protocol {

void encode(ByteWriter& w, const CurrencyUpdate& m) {
    w.u32(m.userId);
    w.i32(m.gameId);
    w.i32(m.gold);
    w.i32(m.secondCurrency);
    w.i32(m.points);
    w.i32(m.kind);
}

bool decode(ByteReader& r, CurrencyUpdate& m) {
    CurrencyUpdate out;
    r.u32(out.userId);
    r.i32(out.gameId);
    r.i32(out.gold);
    r.i32(out.secondCurrency);
    r.i32(out.points);
    r.i32(out.kind);
    if (!r.ok()) return false;
    m = out;
    return true;
}

// Here gameId comes before userId, the reverse of CurrencyUpdate; the two layouts cannot share a
// common prefix.
void encode(ByteWriter& w, const CurrencyChangeRequest& m) {
    w.i32(m.gameId);
    w.u32(m.userId);
    w.i32(m.goldChange);
    w.i32(m.secondChange);
    w.i32(m.reason);
}

bool decode(ByteReader& r, CurrencyChangeRequest& m) {
    CurrencyChangeRequest out;
    r.i32(out.gameId);
    r.u32(out.userId);
    r.i32(out.goldChange);
    r.i32(out.secondChange);
    r.i32(out.reason);
    if (!r.ok()) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const BuyRequest& m) {
    w.i32(m.gameId);
    w.u32(m.userId);
    w.i32(m.goldChange);
    w.i32(m.secondChange);
    w.i32(m.propId);
    w.i32(m.count);
    w.i32(m.days);
}

bool decode(ByteReader& r, BuyRequest& m) {
    BuyRequest out;
    r.i32(out.gameId);
    r.u32(out.userId);
    r.i32(out.goldChange);
    r.i32(out.secondChange);
    r.i32(out.propId);
    r.i32(out.count);
    r.i32(out.days);
    if (!r.ok()) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const _user_buy_info_get& m) {
    w.u32(m.userId);
    w.i32(m.gameId);
    // The three arrays follow one another whole. With 64 slots the ids start at byte 8,
    // firstValues at 264 and secondValues at 520, giving 776 bytes.
    for (uint32_t id : m.propIds) w.u32(id);
    for (int32_t v : m.firstValues) w.i32(v);
    for (int32_t v : m.secondValues) w.i32(v);
}

bool decode(ByteReader& r, _user_buy_info_get& m) {
    _user_buy_info_get out;
    r.u32(out.userId);
    r.i32(out.gameId);
    for (uint32_t& id : out.propIds) r.u32(id);
    for (int32_t& v : out.firstValues) r.i32(v);
    for (int32_t& v : out.secondValues) r.i32(v);
    if (!r.ok()) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const _request_store_price_result& m) {
    w.u32(m.userId);
    w.i32(m.gameId);
    for (uint32_t id : m.propIds) w.u32(id);
    // Prices alternate per slot, unlike the separate arrays above: slot 1 has its current price at
    // 264 + 8 and its regular price at 264 + 12.
    for (size_t i = 0; i < kPropSlots; ++i) {
        w.i32(m.currentPrices[i]);
        w.i32(m.regularPrices[i]);
    }
}

bool decode(ByteReader& r, _request_store_price_result& m) {
    _request_store_price_result out;
    r.u32(out.userId);
    r.i32(out.gameId);
    for (uint32_t& id : out.propIds) r.u32(id);
    for (size_t i = 0; i < kPropSlots; ++i) {
        r.i32(out.currentPrices[i]);
        r.i32(out.regularPrices[i]);
    }
    if (!r.ok()) return false;
    m = out;
    return true;
}

}  // namespace protocol
