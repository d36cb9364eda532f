#!/usr/bin/env python3
"""Installs the build into a scratch prefix and uses the installed programs from another
folder, as a user would: zeltocon and zelto (headless, with a build script) each assemble an
example, and zeltoide, started by a new user, seeds the user's data folder with the installed
data sources, which then build an example too. Headless zelto loads no Qt library; on another
platform it finds its installed build window program, which builds the example as well.

usage: install_check.py CMAKE BUILD_DIR WORKDIR
"""
import os
import shutil
import subprocess
import sys
import time


def run(args, cwd, env=None, timeout=120):
    r = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)
    return r.returncode, r.stdout + r.stderr


def main():
    cmake, build, work = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    prefix, use, home = (os.path.join(work, d) for d in ("prefix", "use", "home"))
    for d in (use, home):
        os.makedirs(d)
    failures = []

    def expect(cond, what):
        if not cond:
            failures.append(what)

    code, out = run([cmake, "--install", build, "--prefix", prefix], cwd=work)
    if code != 0:
        print(out)
        return 1
    bindir, data = os.path.join(prefix, "bin"), os.path.join(prefix, "share", "zelto")
    for name in ("zeltoide", "zelto", "zeltocon"):
        expect(os.access(os.path.join(bindir, name), os.X_OK), "bin/%s installed" % name)
    expect(os.access(os.path.join(prefix, "libexec", "zelto", "zelto_window"), os.X_OK),
           "libexec/zelto/zelto_window installed")
    for name in ("init.zds", "init32.zds", "end.zds", "80x86.zif",
                 "examples/engine/hello_com.asm", "examples/zeltocon/hello.asm"):
        expect(os.path.isfile(os.path.join(data, name)), "share/zelto/%s installed" % name)
    if failures:
        print("\n".join("FAILED: " + f for f in failures))
        return 1

    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen")
    for var in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
        env.pop(var, None)

    # zeltocon finds its instruction database in the installation.
    shutil.copy(os.path.join(data, "examples", "zeltocon", "hello.asm"), use)
    code, out = run([os.path.join(bindir, "zeltocon"), "hello.asm"], cwd=use, env=env)
    expect(code == 0 and os.path.isfile(os.path.join(use, "hello.com")),
           "zeltocon assembles hello.asm:\n" + out)

    # zeltoide, started by a new user from the home folder, seeds the data folder.
    root = os.path.join(home, ".local", "share", "zelto")
    seeded = [os.path.join(root, "IDS", "init.zds"), os.path.join(root, "IDS", "init32.zds"),
              os.path.join(root, "EDS", "end.zds")]
    ide = subprocess.Popen([os.path.join(bindir, "zeltoide")], cwd=home, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not all(os.path.isfile(p) for p in seeded):
            time.sleep(0.2)
        expect(ide.poll() is None, "zeltoide keeps running")
    finally:
        ide.terminate()
        ide.wait(timeout=30)
    for path in seeded:
        name = os.path.basename(path)
        ok = os.path.isfile(path)
        if ok:
            with open(path, "rb") as a, open(os.path.join(data, name), "rb") as b:
                ok = a.read() == b.read()
        expect(ok, "zeltoide seeds %s" % os.path.relpath(path, home))

    # zelto builds with the seeded data sources, headless, from a build script.
    use = os.path.join(use, "zelto")
    os.makedirs(use)
    shutil.copy(os.path.join(data, "examples", "engine", "hello_com.asm"), use)
    with open(os.path.join(use, "asmcfg.ini"), "w") as fh:
        fh.write("MAINSOURCE=hello_com.asm\nINITSOURCE=%s\nENDSOURCE=%s\nOUTPUTFILE=hello\n"
                 % (seeded[0], seeded[2]))
    code, out = run([os.path.join(bindir, "zelto")], cwd=use, env=dict(env, LD_DEBUG="libs"))
    expect(code == 0 and os.path.isfile(os.path.join(use, "hello.COM")),
           "zelto builds hello_com.asm:\n" + out)
    expect("calling init:" in out and "libQt" not in out, "headless zelto loads no Qt:\n" + out)

    # The same script in the build window, on a platform that shows nothing; the window
    # closes itself after a clean build.
    if os.path.isfile(os.path.join(use, "hello.COM")):
        os.remove(os.path.join(use, "hello.COM"))
    with open(os.path.join(use, "asmcfg.ini"), "a") as fh:
        fh.write("AUTOCLOSE=TRUE\n")
    code, out = run([os.path.join(bindir, "zelto")], cwd=use,
                    env=dict(env, QT_QPA_PLATFORM="minimal"))
    expect(code == 0 and os.path.isfile(os.path.join(use, "hello.COM")),
           "zelto's build window builds hello_com.asm:\n" + out)

    if failures:
        print("\n".join("FAILED: " + f for f in failures))
        return 1
    print("installed programs work from %s" % use)
    return 0


if __name__ == "__main__":
    sys.exit(main())
