#pragma once

namespace ui {

// Base of a stand-in: it is the current implementation of Interface for its lifetime and puts
// back the previous one when it ends. Stand-ins end in the reverse order of their creation.
template <class Interface>
class Installed : public Interface
{
public:
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

protected:
    Installed()
        : m_previous(Interface::replace(this))
    {}
    ~Installed() override { Interface::replace(m_previous); }

private:
    Interface* m_previous;
};

} // namespace ui
