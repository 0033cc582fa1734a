graph [
  directed 0
  name "bool"
  node [
    id 0
    p 0
  ]
  node [
    id 1
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p 1
  ]
  edge [
    source 1
    target 2
    p 0
  ]
  edge [
    source 3
    target 0
    p 0
  ]
]
