#pragma once
// Holds a page's input flag (acceptInput) clear while the page writes its own
// widgets, so that the signals those writes raise change and report nothing.
// The flag gets its value back when the pause ends, on every path out of the
// scope; a pause inside another (a write during a refresh) leaves it clear.
//
//     {
//         const InputPause pause(acceptInput);
//         slider->setValue(stored); // its valueChanged finds the flag clear
//     }
//     sendDataChange(...);          // the flag is set again

#include <QtGlobal>

class InputPause
{
public:
    explicit InputPause(quint8 &flag) : m_flag(flag), m_before(flag) { m_flag = 0; }
    ~InputPause() { m_flag = m_before; }

    InputPause(const InputPause &) = delete;
    InputPause &operator=(const InputPause &) = delete;

private:
    quint8 &m_flag;
    const quint8 m_before;
};
