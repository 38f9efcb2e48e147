#include "platform/os/Credentials.h"

#include "platform/os/OsErrorTexts.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace Kelm {
namespace {

const SecretSchema* Schema()
{
    static const SecretSchema schema = {"org.kelm.Credential",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

struct TUnref
{
    void operator()(gpointer AObject) const { g_object_unref(AObject); }
};
using TService = std::unique_ptr<SecretService, TUnref>;

struct TErrorFree
{
    void operator()(GError* AError) const { g_error_free(AError); }
};

/// AFailure names the credential and the reason; without an error of the service, the keyring is locked.
[[noreturn]] void Fail(const TOsWording& AFailure, std::string_view ATarget, GError* AError,
                       int ACode = ErrorNoSuchLogonSession)
{
    const std::unique_ptr<GError, TErrorFree> owned(AError);
    const std::string reason = AError ? AError->message : std::string(OsWordings::KeyringLocked.English);
    throw ECredentialError(OsText(AFailure, {ATarget, reason}), ACode);
}

/// The service on the bus that the environment names now. GLib shares one connection per process, which would keep
/// answering "closed" once its bus has ended: a new address, or a closed connection, makes a new one.
TService Connect(const TOsWording& AFailure, std::string_view ATarget)
{
    static std::mutex lock;
    static std::string lastAddress;
    const std::lock_guard guard(lock);
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address ? address : "") != lastAddress) {
        secret_service_disconnect();
        lastAddress = address ? address : "";
    }
    GError* error = nullptr;
    TService service(secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error));
    if (service && g_dbus_connection_is_closed(g_dbus_proxy_get_connection(G_DBUS_PROXY(service.get())))) {
        service.reset();
        secret_service_disconnect();
        service.reset(secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error));
    }
    if (!service)
        Fail(AFailure, ATarget, error);
    // GLib ends the whole process when the session bus goes away; a credential store must not.
    g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(service.get())), FALSE);
    return service;
}

GHashTable* Attributes(std::string_view ATarget)
{
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("target"), const_cast<char*>(ATarget.data()));
    return attributes;
}

/// Whether the collection where new entries go is locked; a locked one hides nothing of its items but their secrets.
/// Asked of the service itself, since a proxy's cached property can lag behind an unlock.
bool DefaultCollectionLocked(SecretService* AService)
{
    GVariant* reply =
        g_dbus_connection_call_sync(g_dbus_proxy_get_connection(G_DBUS_PROXY(AService)), "org.freedesktop.secrets",
                                    "/org/freedesktop/secrets/aliases/default", "org.freedesktop.DBus.Properties",
                                    "Get", g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"),
                                    G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply)
        return false;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool locked = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return locked;
}

/// The items of the target, locked ones included; the caller frees the list.
GList* Find(SecretService* AService, const std::string& ATarget, SecretSearchFlags AFlags, const TOsWording& AFailure)
{
    GHashTable* attributes = Attributes(ATarget);
    GError* error = nullptr;
    GList* items = secret_service_search_sync(
        AService, Schema(), attributes, static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | AFlags), nullptr, &error);
    g_hash_table_unref(attributes);
    if (error)
        Fail(AFailure, ATarget, error);
    return items;
}

void FreeItems(GList* AItems)
{
    g_list_free_full(AItems, g_object_unref);
}

} // namespace

bool HasCredential(std::string_view ATarget)
{
    const std::string target(ATarget);
    const auto service = Connect(OsWordings::CredentialNotRead, target);
    GList* items = Find(service.get(), target, SECRET_SEARCH_NONE, OsWordings::CredentialNotRead);
    const bool found = items != nullptr;
    FreeItems(items);
    if (!found && DefaultCollectionLocked(service.get()))
        Fail(OsWordings::CredentialNotRead, target, nullptr, ErrorAccessDenied);
    return found;
}

std::optional<std::string> ReadCredential(std::string_view ATarget)
{
    const std::string target(ATarget);
    const auto service = Connect(OsWordings::CredentialNotRead, target);
    GList* items = Find(service.get(), target, SECRET_SEARCH_LOAD_SECRETS, OsWordings::CredentialNotRead);
    std::optional<std::string> secret;
    if (items) {
        SecretValue* value = secret_item_get_secret(static_cast<SecretItem*>(items->data));
        if (!value) {
            FreeItems(items);
            Fail(OsWordings::CredentialNotRead, target, nullptr, ErrorAccessDenied);
        }
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        secret.emplace(bytes, length);
        secret_value_unref(value);
    } else if (DefaultCollectionLocked(service.get())) {
        Fail(OsWordings::CredentialNotRead, target, nullptr, ErrorAccessDenied);
    }
    FreeItems(items);
    return secret;
}

void StoreCredential(std::string_view ATarget, std::string_view AUserName, std::string_view ASecret)
{
    const std::string target(ATarget), user(AUserName);
    const auto service = Connect(OsWordings::CredentialNotStored, target);
    if (DefaultCollectionLocked(service.get()))
        Fail(OsWordings::CredentialNotStored, target, nullptr, ErrorAccessDenied);
    GHashTable* attributes = Attributes(target);
    g_hash_table_insert(attributes, const_cast<char*>("user"), const_cast<char*>(user.c_str()));
    SecretValue* value = secret_value_new(ASecret.data(), static_cast<gssize>(ASecret.size()), "text/plain");
    GError* error = nullptr;
    const bool stored = secret_service_store_sync(service.get(), Schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                  ("Kelm: " + target).c_str(), value, nullptr, &error);
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    if (!stored)
        Fail(OsWordings::CredentialNotStored, target, error);
}

bool DeleteCredential(std::string_view ATarget)
{
    const std::string target(ATarget);
    const auto service = Connect(OsWordings::CredentialNotDeleted, target);
    if (!HasCredential(target))
        return false;
    GHashTable* attributes = Attributes(target);
    GError* error = nullptr;
    const bool deleted = secret_service_clear_sync(service.get(), Schema(), attributes, nullptr, &error);
    g_hash_table_unref(attributes);
    if (error)
        Fail(OsWordings::CredentialNotDeleted, target, error);
    return deleted;
}

} // namespace Kelm
