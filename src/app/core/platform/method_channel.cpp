/*
 * Turns a call on a named channel into one call through the engine context's function pointer, and
 * its integer status into a MethodResult. The context is looked up per call, so a channel may be
 * built before an engine is attached.
 */
#include "core/platform/method_channel.h"

#include "core/platform/engine_context.h"
#include "velmora_engine.h"

namespace vel {

MethodResult MethodResult::success(QVariant value) {
  MethodResult r;
  r.status = Status::Success;
  r.value = std::move(value);
  return r;
}

MethodResult MethodResult::error(QString code, QString message, QVariant details) {
  MethodResult r;
  r.status = Status::Error;
  r.errorCode = std::move(code);
  r.errorMessage = std::move(message);
  r.errorDetails = std::move(details);
  return r;
}

MethodResult MethodResult::notImplemented(QString why) {
  MethodResult r;
  r.status = Status::NotImplemented;
  r.errorMessage = std::move(why);
  return r;
}

MethodChannel::MethodChannel(QString name) : name_(std::move(name)) {}

MethodResult MethodChannel::invoke(const QString& method, const QVariant& arguments) const {
  VelAppContext* context = engineContext();
  if (!context || !context->invoke_method)
    return MethodResult::notImplemented(QStringLiteral("No engine hosts the app"));

  QVariant reply;
  // The toUtf8() temporaries die at the end of this statement, so both name pointers are valid
  // during the call alone.
  const int status = context->invoke_method(context->messenger, name_.toUtf8().constData(),
                                            method.toUtf8().constData(), &arguments, &reply);
  switch (status) {
    case VEL_METHOD_SUCCESS:
      return MethodResult::success(reply);
    case VEL_METHOD_ERROR: {
      // An error reply is read as a map; toMap() on a variant that holds none gives an empty one,
      // so the result is still Error, with empty code and message.
      const QVariantMap e = reply.toMap();
      return MethodResult::error(e.value(QStringLiteral("code")).toString(),
                                 e.value(QStringLiteral("message")).toString(), e.value(QStringLiteral("details")));
    }
    default:
      return MethodResult::notImplemented(QStringLiteral("No handler for %1 on %2").arg(method, name_));
  }
}

}  // namespace vel
