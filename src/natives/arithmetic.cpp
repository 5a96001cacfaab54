// Arithmetic natives.
#include "core/errors.h"
#include "eval/natives.h"

namespace {

int64_t Wrap(uint64_t v) { return int64_t(v); }
double AsDouble(const Value& v) { return v.type == T_DECIMAL ? v.decimal : double(v.integer); }

enum Op { ADD, SUB, MUL };

Value* Arith(Value* result, const Value& a, const Value& b, Op op, const char* name) {
  if (a.type == T_INTEGER && b.type == T_INTEGER) {
    uint64_t x = uint64_t(a.integer), y = uint64_t(b.integer);
    return MakeInteger(result, Wrap(op == ADD ? x + y : op == SUB ? x - y : x * y));
  }
  if (IsNumber(a.type) && IsNumber(b.type)) {
    double x = AsDouble(a), y = AsDouble(b);
    return MakeDecimal(result, op == ADD ? x + y : op == SUB ? x - y : x * y);
  }
  RaiseError("cannot-use", name, DatatypeName(IsNumber(a.type) ? b.type : a.type));
}

}  // namespace

Value* N_add(Value* result, Value* args, int) { return Arith(result, args[0], args[1], ADD, "add"); }
Value* N_subtract(Value* result, Value* args, int) { return Arith(result, args[0], args[1], SUB, "subtract"); }
Value* N_multiply(Value* result, Value* args, int) { return Arith(result, args[0], args[1], MUL, "multiply"); }
Value* N_not(Value* result, Value* args, int) { return MakeLogic(result, !IsTruthy(args[0])); }
