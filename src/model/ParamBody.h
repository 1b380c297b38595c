#pragma once
// An ordered list of block fields and how each is laid out in a byte image.
// The writer and the reader of one image share the list, so they cannot
// drift apart field by field.

#include <QByteArray>
#include <QVector>

#include <cstdint>

class FieldList
{
public:
    FieldList &byte(uint8_t &field);
    FieldList &bytes(uint8_t *fields, int count);
    FieldList &word(int32_t &field);            // 16 bits, high byte first
    FieldList &words(int32_t *fields, int count);
    FieldList &lowByte(int32_t &field);         // low 8 bits only
    FieldList &lowByte(uint16_t &field);
    FieldList &gap(int count);                  // zero bytes, skipped on reading

    int size() const { return m_size; }
    QByteArray write() const;
    // Takes the fields from the front of data and removes what it read; a
    // field with no byte left reads 0, a 16-bit field with one byte left
    // takes it as its high byte.
    void read(QByteArray &data) const;

private:
    enum class Kind { Byte, Word, LowOfWord, LowOfShort, Gap };
    struct Field
    {
        Kind kind;
        void *target;
        int width;
    };
    FieldList &add(Kind kind, void *target, int width);

    QVector<Field> m_fields;
    int m_size = 0;
};

// The lists of the 276-byte body, its nine master volumes and the older
// 213-byte body, over AllData::params.
const FieldList &parameterBody();
const FieldList &masterVolumes();
const FieldList &legacyBody();
// The equaliser data block of a channel, as the device answers an
// equaliser reset; empty for a channel without one.
FieldList equaliserBlock(int channel);
