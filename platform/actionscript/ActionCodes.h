/*
 * Names the one-byte action codes of SWF action records and the type tags of Push values as inline
 * constants shared by readers of action bytes. Codes below 0x80 stand alone. From 0x80 up, the
 * code byte is followed by a little-endian 16-bit payload length, so a reader can step over a
 * record whose payload it does not decode. The push namespace gives the tag byte that comes before
 * each value inside a Push payload.
 */
#pragma once

#include <cstdint>

// Action codes of the SWF action record format. Codes of 0x80 and above carry a 16-bit length
// and a payload; the others are one byte.
namespace aclib::op {

// In the SWF format a zero byte ends an action list; as a short code it has no length and no
// payload.
inline constexpr std::uint8_t End = 0x00;
inline constexpr std::uint8_t NextFrame = 0x04;
inline constexpr std::uint8_t PreviousFrame = 0x05;
inline constexpr std::uint8_t Play = 0x06;
inline constexpr std::uint8_t Stop = 0x07;
inline constexpr std::uint8_t ToggleQuality = 0x08;
inline constexpr std::uint8_t StopSounds = 0x09;
inline constexpr std::uint8_t Add = 0x0A; // SWF 4: numbers only
inline constexpr std::uint8_t Subtract = 0x0B;
inline constexpr std::uint8_t Multiply = 0x0C;
inline constexpr std::uint8_t Divide = 0x0D;
inline constexpr std::uint8_t Equals = 0x0E; // SWF 4: numbers only
inline constexpr std::uint8_t Less = 0x0F;   // SWF 4: numbers only
// Codes 0x10 and 0x11 have no constant here; ActionText names them And and Or by number.
inline constexpr std::uint8_t Not = 0x12;
inline constexpr std::uint8_t StringEquals = 0x13;
inline constexpr std::uint8_t StringLength = 0x14;
inline constexpr std::uint8_t StringExtract = 0x15;
inline constexpr std::uint8_t Pop = 0x17;
inline constexpr std::uint8_t ToInteger = 0x18;
inline constexpr std::uint8_t GetVariable = 0x1C;
inline constexpr std::uint8_t SetVariable = 0x1D;
inline constexpr std::uint8_t SetTarget2 = 0x20;
inline constexpr std::uint8_t StringAdd = 0x21;
inline constexpr std::uint8_t GetProperty = 0x22;
inline constexpr std::uint8_t SetProperty = 0x23;
inline constexpr std::uint8_t CloneSprite = 0x24;
inline constexpr std::uint8_t RemoveSprite = 0x25;
inline constexpr std::uint8_t Trace = 0x26;
inline constexpr std::uint8_t StartDrag = 0x27;
inline constexpr std::uint8_t EndDrag = 0x28;
inline constexpr std::uint8_t StringLess = 0x29;
inline constexpr std::uint8_t Throw = 0x2A;
// Codes 0x2B and 0x2C, between Throw and RandomNumber, likewise have names only in ActionText's
// table.
inline constexpr std::uint8_t RandomNumber = 0x30;
inline constexpr std::uint8_t MBStringLength = 0x31;
inline constexpr std::uint8_t CharToAscii = 0x32;
inline constexpr std::uint8_t AsciiToChar = 0x33;
inline constexpr std::uint8_t GetTime = 0x34;
inline constexpr std::uint8_t MBStringExtract = 0x35;
inline constexpr std::uint8_t MBCharToAscii = 0x36;
inline constexpr std::uint8_t MBAsciiToChar = 0x37;
inline constexpr std::uint8_t Delete = 0x3A;
inline constexpr std::uint8_t Delete2 = 0x3B;
inline constexpr std::uint8_t DefineLocal = 0x3C;
inline constexpr std::uint8_t CallFunction = 0x3D;
inline constexpr std::uint8_t Return = 0x3E;
inline constexpr std::uint8_t Modulo = 0x3F;
inline constexpr std::uint8_t NewObject = 0x40;
inline constexpr std::uint8_t DefineLocal2 = 0x41;
inline constexpr std::uint8_t InitArray = 0x42;
inline constexpr std::uint8_t InitObject = 0x43;
inline constexpr std::uint8_t TypeOf = 0x44;
inline constexpr std::uint8_t TargetPath = 0x45;
inline constexpr std::uint8_t Enumerate = 0x46;
inline constexpr std::uint8_t Add2 = 0x47;
inline constexpr std::uint8_t Less2 = 0x48;
inline constexpr std::uint8_t Equals2 = 0x49;
inline constexpr std::uint8_t ToNumber = 0x4A;
inline constexpr std::uint8_t ToString = 0x4B;
inline constexpr std::uint8_t PushDuplicate = 0x4C;
inline constexpr std::uint8_t StackSwap = 0x4D;
inline constexpr std::uint8_t GetMember = 0x4E;
inline constexpr std::uint8_t SetMember = 0x4F;
inline constexpr std::uint8_t Increment = 0x50;
inline constexpr std::uint8_t Decrement = 0x51;
inline constexpr std::uint8_t CallMethod = 0x52;
inline constexpr std::uint8_t NewMethod = 0x53;
inline constexpr std::uint8_t InstanceOf = 0x54;
inline constexpr std::uint8_t Enumerate2 = 0x55;
inline constexpr std::uint8_t BitAnd = 0x60;
inline constexpr std::uint8_t BitOr = 0x61;
inline constexpr std::uint8_t BitXor = 0x62;
inline constexpr std::uint8_t BitLShift = 0x63;
inline constexpr std::uint8_t BitRShift = 0x64;
inline constexpr std::uint8_t BitURShift = 0x65;
inline constexpr std::uint8_t StrictEquals = 0x66;
inline constexpr std::uint8_t Greater = 0x67;

// From here on every code is 0x80 or above and so carries a length-prefixed payload, which
// ActionText decodes field by field for most of these codes.
inline constexpr std::uint8_t GotoFrame = 0x81;
inline constexpr std::uint8_t GetURL = 0x83;
// The payload is one byte, the register number.
inline constexpr std::uint8_t StoreRegister = 0x87;
// The payload is a 16-bit count followed by that many zero-terminated strings, which later Push
// values of type Constant8 or Constant16 refer to by index.
inline constexpr std::uint8_t ConstantPool = 0x88;
inline constexpr std::uint8_t WaitForFrame = 0x8A;
inline constexpr std::uint8_t SetTarget = 0x8B;
inline constexpr std::uint8_t GoToLabel = 0x8C;
inline constexpr std::uint8_t WaitForFrame2 = 0x8D;
inline constexpr std::uint8_t DefineFunction2 = 0x8E;
inline constexpr std::uint8_t Try = 0x8F;
// The payload is the 16-bit size of the block of records that directly follows this record.
inline constexpr std::uint8_t With = 0x94;
inline constexpr std::uint8_t Push = 0x96;
// Jump and If carry a signed 16-bit offset counted from the start of the record after them.
inline constexpr std::uint8_t Jump = 0x99;
inline constexpr std::uint8_t GetURL2 = 0x9A;
inline constexpr std::uint8_t DefineFunction = 0x9B;
inline constexpr std::uint8_t If = 0x9D;
inline constexpr std::uint8_t Call = 0x9E;
inline constexpr std::uint8_t GotoFrame2 = 0x9F;

// Value types of a Push record.
namespace push {
// A zero-terminated string, decoded as UTF-8 from SWF 6 on.
inline constexpr std::uint8_t String = 0;
inline constexpr std::uint8_t Float = 1;
inline constexpr std::uint8_t Null = 2;
inline constexpr std::uint8_t Undefined = 3;
// One byte, the register number.
inline constexpr std::uint8_t Register = 4;
inline constexpr std::uint8_t Boolean = 5;
// Eight bytes read as two little-endian 32-bit words, the first taken as the high half of the
// double.
inline constexpr std::uint8_t Double = 6;
inline constexpr std::uint8_t Integer = 7;
// Constant8 indexes the constant pool with one byte, Constant16 with two.
inline constexpr std::uint8_t Constant8 = 8;
inline constexpr std::uint8_t Constant16 = 9;
} // namespace push

} // namespace aclib::op
