// What a handler is told sent it: a control or the color dialog component.
#pragma once

class QObject;
using TObject = QObject;
