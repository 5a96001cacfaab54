// The editing rules shared by the series natives: the /part range rule, insertion with its
// conversions, change and copy. Used by search (replace), text (join, rejoin, uppercase) and the
// port layer.
#pragma once
#include <cstdint>

#include "core/value.h"

struct Series;

// Element count a /part range stands for, counted from the target's position and clipped to
// 0 .. what remains: an integer is a count; a position in the target's own series gives the
// distance; a position in another series gives that series' remaining length.
int32_t PartCount(const Value& target, const Value& range);

// Appends a value's formed text as it is put into a string: a block contributes each of its
// values formed, without separators.
void AppendFormedText(Series* out, const Value& v);

// insert value into target at its position, `dup` rounds (1 when not duplicating). The result is
// positioned as insert answers: after the inserted part, or for a binary at the old position.
Value* InsertIntoSeries(Value* result, const Value& target, const Value& value, bool only, int64_t dup);
// append: insert at the tail; the result is the target at its head.
Value* AppendToSeries(Value* result, const Value& target, const Value& value, bool only);
// change value at the target's position, taking out `part` elements (-1: one element).
Value* ChangeSeries(Value* result, const Value& target, const Value& value, int64_t part, bool only, int64_t dup);
// copy of a value: `part` elements (-1: all that remain); `deep` copies nested series too.
Value* CopyValue(Value* result, const Value& v, int32_t part, bool deep);

// Ports and port-like objects (the sound and SMTP ports) take insert, append, change, remove,
// clear and copy through this hook, installed by the port layer. It answers null for a value that
// is not a port, and the series rules then apply.
enum PortSeriesOp { PORT_OP_INSERT, PORT_OP_APPEND, PORT_OP_CHANGE, PORT_OP_REMOVE, PORT_OP_CLEAR, PORT_OP_COPY };
extern Value* (*g_portSeriesHook)(PortSeriesOp op, Value* result, Value* args, int count);
