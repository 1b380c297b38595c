/*
 * Keeps the link's kind; the derived links do the rest.
 */
#include "VKCommunicationBase.h"

VKCommunicationBase::VKCommunicationBase(QString kind, QObject *parent)
    : QObject(parent), kind(std::move(kind))
{
}

VKCommunicationBase::~VKCommunicationBase() = default;
